#pragma once

class QPainter;

namespace report {

struct Page;

// Draws a laid-out page on a painter whose user unit is the twip.
void paintPage(QPainter& painter, const Page& page);

}  // namespace report
