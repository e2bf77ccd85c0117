// Shared between the interface module's files; not for game code.
#pragma once

#include <vector>

namespace eng::ui {
class Canvas;
namespace detail {
void RegisterCanvas(Canvas* c);
void UnregisterCanvas(Canvas* c);
/// Enabled canvases in drawing order.
std::vector<Canvas*> SortedCanvases();
}  // namespace detail
}  // namespace eng::ui
