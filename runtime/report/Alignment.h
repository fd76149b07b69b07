#pragma once

namespace report {

enum class Alignment { Left, Right, Center };

}  // namespace report
