// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/jpegimage.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

#include <QSysInfo>

namespace platform {

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void onError(j_common_ptr info)
{
    ErrorManager* errors = reinterpret_cast<ErrorManager*>(info->err);
    errors->base.format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void silent(j_common_ptr, int)
{
}

// libjpeg reduces a picture by up to eight times while it decodes it.
constexpr unsigned maxReduction = 8;

// The picture at full size, or at a reduced scale that covers `box`.
Result<QImage> decode(const QByteArray& data, const QSize* box)
{
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = silent;
    // The image is built only after setjmp, so a longjmp skips no destructor.
    QImage* volatile image = nullptr;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        delete image;
        return Failure(QString::fromLatin1(errors.message));
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    if (box) {
        // A half, a quarter or an eighth, the scales libjpeg decodes fast (the
        // other eighths take longer than the whole picture); libjpeg rounds a
        // reduced side up.
        const auto covers = [&](unsigned denom) {
            return (info.image_width + denom - 1) / denom >= unsigned(std::max(box->width(), 0))
                   && (info.image_height + denom - 1) / denom >= unsigned(std::max(box->height(), 0));
        };
        info.scale_num = 1;
        info.scale_denom = 1;
        while (info.scale_denom < maxReduction && covers(info.scale_denom * 2))
            info.scale_denom *= 2;
    }
    // Straight into the 0xffRRGGBB words that the window paints from.
    info.out_color_space = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    jpeg_start_decompress(&info);
    image = new QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image->scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    QImage result = std::move(*image);
    delete image;
    return result;
}

} // namespace

Result<QImage> decodeJpeg(const QByteArray& data)
{
    return decode(data, nullptr);
}

Result<QImage> decodeJpeg(const QByteArray& data, QSize size)
{
    Result<QImage> covering = decode(data, &size);
    if (!covering || covering->size() == size)
        return covering;
    return covering->scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace platform
