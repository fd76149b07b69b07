#pragma once

#include <QWidget>

namespace report {

struct Page;

// One page of a report drawn on white paper at a zoom (100 = 15 twips a pixel).
class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);

    void setPage(const Page* page, QSize paperTwips);
    void setZoom(int percent);
    int zoom() const { return zoom_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double pixelsPerTwip() const;

    const Page* page_ = nullptr;
    QSize paper_;
    int zoom_ = 100;
};

}  // namespace report
