#pragma once

// Makes the forms of runtime/forms the forms of every proxy: the target form and the write-back of
// bound controls (Proxy/FormBinding.h). The program calls it once at start.
void installProxyFormBinding();
