/*
 * Brings pixels to sRGB; the ICC overload only builds a colour space and hands over to the other.
 */
#include "catalogue/ColourProfile.h"

QImage inSrgb(QImage image, const QColorSpace &space)
{
    if (image.isNull() || !space.isValid() || space == QColorSpace(QColorSpace::SRgb)
        || (image.pixelFormat().colorModel() != QPixelFormat::RGB
            && image.pixelFormat().colorModel() != QPixelFormat::Indexed)) {
        return image;
    }
    // Only labels the pixels with their source space; the conversion below starts from it.
    image.setColorSpace(space);
    image.convertToColorSpace(QColorSpace::SRgb);
    return image;
}

QImage inSrgb(QImage image, const QByteArray &iccProfile)
{
    if (iccProfile.isEmpty()) {
        return image;
    }
    return inSrgb(std::move(image), QColorSpace::fromIccProfile(iccProfile));
}
