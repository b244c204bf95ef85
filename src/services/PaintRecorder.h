#pragma once

#include <QColor>
#include <QList>
#include <QPaintDevice>
#include <QRect>
#include <QSize>

#include <memory>

class QPaintEngine;

// A paint device that draws nothing and remembers where something was drawn: the bounding
// rectangle of every primitive, widened by what antialiasing and pens may reach, in device
// pixels. Rectangles filled with the background colour and no pen leave the background as it
// was and are not remembered. A picture painted once into it tells which parts of a large
// picture hold anything but its background.
class TPaintRecorder final : public QPaintDevice
{
public:
    TPaintRecorder(const QSize &ASize, const QColor &ABackground);
    ~TPaintRecorder() override;
    TPaintRecorder(const TPaintRecorder &) = delete;
    TPaintRecorder &operator=(const TPaintRecorder &) = delete;

    QPaintEngine *paintEngine() const override;
    // The places drawn on, clipped to the device; they may overlap.
    const QList<QRect> &Drawn() const;

protected:
    int metric(PaintDeviceMetric AMetric) const override;

private:
    class TEngine;
    QSize FSize;
    std::unique_ptr<TEngine> FEngine;
};
