/*
 * Holds one binding for the whole program; replacing it can leave earlier raw pointers from
 * proxyFormBinding dangling.
 */
#include "Proxy/FormBinding.h"

namespace {

std::shared_ptr<IFormBinding>& installed() {
    static std::shared_ptr<IFormBinding> binding;
    return binding;
}

}  // namespace

IFormBinding* proxyFormBinding() { return installed().get(); }

void setProxyFormBinding(std::shared_ptr<IFormBinding> binding) { installed() = std::move(binding); }
