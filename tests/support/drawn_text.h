#pragma once

// The texts a window draws, as drawn: a graphics scene (a print preview's pages) played onto a paint
// device that keeps every text item instead of painting it.

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace strovel::test {

class TextRecordingEngine : public QPaintEngine {
public:
    TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
    Type type() const override { return QPaintEngine::User; }
    QStringList texts;
};

class TextRecorder : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine_; }
    const QStringList& texts() const { return engine_.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 4000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    mutable TextRecordingEngine engine_;
};

// Every text item the scene's items draw, in drawing order. Items drawn from a pixmap cache are drawn
// afresh, so their texts reach the recorder.
inline QStringList DrawnTexts(QGraphicsScene& scene) {
    for (QGraphicsItem* item : scene.items())
        item->setCacheMode(QGraphicsItem::NoCache);
    TextRecorder recorder;
    QPainter painter(&recorder);
    scene.render(&painter);
    painter.end();
    return recorder.texts();
}

// The texts of each page of a print preview's scene, pages in their order down the view.
inline std::vector<QStringList> DrawnPageTexts(QGraphicsScene& scene) {
    std::vector<QGraphicsItem*> pages;
    for (QGraphicsItem* item : scene.items()) {
        item->setCacheMode(QGraphicsItem::NoCache);
        if (!item->parentItem()) pages.push_back(item);
    }
    std::sort(pages.begin(), pages.end(), [](QGraphicsItem* a, QGraphicsItem* b) {
        return a->sceneBoundingRect().top() < b->sceneBoundingRect().top();
    });
    std::vector<QStringList> texts;
    for (QGraphicsItem* page : pages) {
        TextRecorder recorder;
        QPainter painter(&recorder);
        QStyleOptionGraphicsItem option;
        option.exposedRect = page->boundingRect();
        page->paint(&painter, &option, nullptr);
        painter.end();
        texts.push_back(recorder.texts());
    }
    return texts;
}

} // namespace strovel::test
