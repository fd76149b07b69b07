#pragma once

class QPainter;

namespace report {

struct Page;
class TwipsFonts;

// Draws a laid-out page on a painter whose user unit is the twip, in the fonts of the output run.
void paintPage(QPainter& painter, const Page& page, TwipsFonts& fonts);

}  // namespace report
