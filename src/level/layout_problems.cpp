#include "level/layout_problems.hpp"

#include <sstream>

namespace velmora {

std::string LayoutProblems::Show(engine::Vec2 p) {
    std::ostringstream out;
    out << "(" << p.x << ", " << p.y << ")";
    return out.str();
}

}  // namespace velmora
