#include "platform/imaging/magick_codec.h"

#include <Magick++.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace lv::imaging::detail {

void MallocBuffer::Free::operator()(void* p) const { std::free(p); }

void ensureMagick() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Magick++ installs no signal handlers here; the program keeps its own.
    Magick::InitializeMagick(nullptr);
    // Callers decode on their own thread pool: one OpenMP thread each.
    Magick::ResourceLimits::thread(1);
  });
}

namespace {

// "client: improper image header `PSD:' @ error/psd.c/..." -> "improper image header"
QString cleanReason(const std::exception& e) {
  std::string text = e.what();
  const std::string client = MagickCore::GetClientName() ? MagickCore::GetClientName() : "";
  if (!client.empty() && text.rfind(client + ": ", 0) == 0) text.erase(0, client.size() + 2);
  for (const char* cut : {" @ ", " `", " ("}) {
    const auto at = text.find(cut);
    if (at != std::string::npos) text.erase(at);
  }
  return QString::fromStdString(text).trimmed();
}

bool coderInfo(const char* coder, bool write) {
  ensureMagick();
  try {
    const Magick::CoderInfo info(coder);
    return write ? info.isWritable() : info.isReadable();
  } catch (const std::exception&) {
    return false;
  }
}

void prepare(Magick::Image& image, const char* coder) {
  image.quiet(true);  // warnings (unknown tags and the like) do not fail a read
  image.magick(coder);
  image.subImage(0);  // only the first picture: the composite of a PSD, the first
  image.subRange(1);  // frame of a GIF or page of a DCX
}

QSize qsize(std::size_t w, std::size_t h) {
  constexpr std::size_t kMax = 1u << 30;
  return QSize(int(std::min(w, kMax)), int(std::min(h, kMax)));
}

// Each colour blended over white; alpha kept.
QImage blendedOverWhite(const QImage& argb) {
  QImage out = argb.copy();
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const int a = qAlpha(line[x]);
      auto over = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
      line[x] = qRgba(over(qRed(line[x])), over(qGreen(line[x])), over(qBlue(line[x])), a);
    }
  }
  return out;
}

}  // namespace

bool magickCanRead(const char* coder) { return coderInfo(coder, false); }
bool magickCanWrite(const char* coder) { return coderInfo(coder, true); }

MagickDecoded magickDecode(MallocBuffer bytes, const char* coder, qint64 maxPixels, QSize box,
                           bool autoOrient) {
  ensureMagick();
  MagickDecoded out;
  try {
    Magick::Blob blob;
    blob.updateNoCopy(bytes.data.release(), bytes.size, Magick::Blob::MallocAllocator);

    // The header first: refuse huge pictures before any pixel is decoded.
    Magick::Image header;
    prepare(header, coder);
    header.ping(blob);
    out.size = qsize(header.columns(), header.rows());
    if (header.columns() == 0 || header.rows() == 0) {
      out.reason = QStringLiteral("no picture size in the header");
      return out;
    }
    if (double(header.columns()) * double(header.rows()) > double(maxPixels)) {
      out.status = MagickDecoded::Status::TooLarge;
      return out;
    }

    Magick::Image image;
    prepare(image, coder);
    image.read(blob);
    if (double(image.columns()) * double(image.rows()) > double(maxPixels)) {
      out.size = qsize(image.columns(), image.rows());
      out.status = MagickDecoded::Status::TooLarge;
      return out;
    }
    const Magick::ColorspaceType space = image.colorSpace();
    if (space != Magick::sRGBColorspace && space != Magick::GRAYColorspace &&
        space != Magick::TransparentColorspace && space != Magick::UndefinedColorspace) {
      image.colorSpace(Magick::sRGBColorspace);  // CMYK, Lab, linear RGB ...
    }
    if (autoOrient) image.autoOrient();
    if (box.isValid() &&
        (image.columns() > std::size_t(box.width()) || image.rows() > std::size_t(box.height()))) {
      const QSize target = qsize(image.columns(), image.rows())
                               .scaled(box, Qt::KeepAspectRatio)
                               .expandedTo(QSize(1, 1));
      Magick::Geometry geometry(target.width(), target.height());
      geometry.aspect(true);
      image.thumbnail(geometry);
    }

    const std::size_t w = image.columns();
    const std::size_t h = image.rows();
    const bool alpha = image.matte();
    QImage result(int(w), int(h), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (result.isNull()) {
      out.reason = QStringLiteral("not enough memory");
      return out;
    }
    // 32-bit rows are never padded, so one bulk copy fills the picture. Without
    // an alpha channel ImageMagick's opacity values are not meaningful: pad
    // that byte and make it opaque.
    image.write(0, 0, w, h, alpha ? "BGRA" : "BGRP", Magick::CharPixel, result.bits());
    if (!alpha) {
      for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) line[x] |= 0xff000000u;
      }
    }
    out.image = std::move(result);
    out.status = MagickDecoded::Status::Ok;
  } catch (const Magick::ErrorResourceLimit& e) {
    out.status = MagickDecoded::Status::TooLarge;
    out.reason = cleanReason(e);
  } catch (const std::exception& e) {
    out.reason = cleanReason(e);
    // ImageMagick's own size limits (Debian: 16000 pixels a side) are
    // reported as an image error with this text.
    out.status = out.reason.contains(QLatin1String("exceeds limit"))
                     ? MagickDecoded::Status::TooLarge
                     : MagickDecoded::Status::Failed;
  }
  return out;
}

bool magickEncode(const QImage& image, const char* coder, QByteArray* out, QString* reason) {
  ensureMagick();
  const QImage src =
      image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (src.isNull()) {
    if (reason) *reason = QStringLiteral("not enough memory");
    return false;
  }
  bool opaque = true;
  if (src.hasAlphaChannel()) {
    for (int y = 0; y < src.height() && opaque; ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
      for (int x = 0; x < src.width(); ++x) {
        if (qAlpha(line[x]) != 255) {
          opaque = false;
          break;
        }
      }
    }
  }
  try {
    auto toMagick = [coder](const QImage& q) {
      Magick::Image m(std::size_t(q.width()), std::size_t(q.height()), "BGRA", Magick::CharPixel,
                      q.constBits());
      m.depth(8);
      m.quiet(true);
      m.magick(coder);
      return m;
    };
    Magick::Image m = toMagick(src);
    if (opaque) m.matte(false);  // 24-bit TGA/PSD/PCX, no GIF transparency
    Magick::Blob blob;
    if (!opaque && std::strcmp(coder, "PSD") == 0) {
      // A transparent PSD holds its merged picture blended over white (readers,
      // ImageMagick's included, take the white out again) and the real colours
      // in a layer.
      std::vector<Magick::Image> frames{toMagick(blendedOverWhite(src)), m};
      Magick::writeImages(frames.begin(), frames.end(), &blob, true);
    } else {
      m.write(&blob, coder);
    }
    *out = QByteArray(static_cast<const char*>(blob.data()), qsizetype(blob.length()));
    return !out->isEmpty();
  } catch (const std::exception& e) {
    if (reason) *reason = cleanReason(e);
    return false;
  }
}

}  // namespace lv::imaging::detail
