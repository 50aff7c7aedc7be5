// A paint device that only answers its resolution, so that fonts and text layouts
// resolve as they would on a real device of that resolution.
#pragma once

#include <QPaintDevice>

// What a device of `dpi` dots per inch answers for a metric; sizes answer `size`.
inline int rpResolutionMetric(QPaintDevice::PaintDeviceMetric metric, int dpi, int size)
{
    switch (metric) {
    case QPaintDevice::PdmDpiX:
    case QPaintDevice::PdmDpiY:
    case QPaintDevice::PdmPhysicalDpiX:
    case QPaintDevice::PdmPhysicalDpiY:
        return dpi;
    case QPaintDevice::PdmDevicePixelRatio:
        return 1;
    case QPaintDevice::PdmDevicePixelRatioScaled:
        return int(QPaintDevice::devicePixelRatioFScale());
    case QPaintDevice::PdmDepth:
        return 32;
    default:
        return size;
    }
}

class TRpResolutionDevice final : public QPaintDevice {
public:
    explicit TRpResolutionDevice(int dpi) : m_dpi(dpi) {}
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric metric) const override { return rpResolutionMetric(metric, m_dpi, 1000); }

private:
    int m_dpi;
};
