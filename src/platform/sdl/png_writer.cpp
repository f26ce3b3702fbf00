#include "platform/png_writer.h"

#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace pairpath::platform {

namespace {

// Rows asked for at once: a few kilobytes each, so the band stays small at any screen size.
constexpr int kBandRows = 16;

struct Sink {
  std::FILE* file = nullptr;
  std::string why;  // the first failure, for the caller
};

void Fail(png_structp png, const char* message) {
  auto* sink = static_cast<Sink*>(png_get_error_ptr(png));
  if (sink->why.empty())
    sink->why = message;
  png_longjmp(png, 1);
}

void Warn(png_structp, const char*) {}

void Write(png_structp png, png_bytep data, png_size_t size) {
  auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
  if (std::fwrite(data, 1, size, sink->file) != size) {
    sink->why = std::strerror(errno);
    png_longjmp(png, 1);
  }
}

void Flush(png_structp) {}

// Only plain data lives between setjmp and longjmp: no destructor is skipped.
bool Encode(Sink& sink, int width, int height, const ReadRows& read, uint8_t* band) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, Fail, Warn);
  if (!png) {
    sink.why = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    sink.why = "out of memory";
    return false;
  }
  bool ok = false;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_write_fn(png, &sink, Write, Flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; y += kBandRows) {
      const int count = std::min(kBandRows, height - y);
      if (!read(y, count, band)) {
        sink.why = "the frame could not be read";
        png_longjmp(png, 1);
      }
      for (int i = 0; i < count; ++i)
        png_write_row(png, band + i * stride);
    }
    png_write_end(png, info);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  return ok;
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const ReadRows& read,
              std::string* error) {
  auto failed = [error](std::string why) {
    if (error)
      *error = std::move(why);
    return false;
  };
  if (width <= 0 || height <= 0)
    return failed("the picture is empty");
  Sink sink;
  sink.file = std::fopen(path.c_str(), "wb");
  if (!sink.file)
    return failed(std::strerror(errno));
  struct stat st {};
  const bool regular = fstat(fileno(sink.file), &st) == 0 && S_ISREG(st.st_mode);
  std::vector<uint8_t> band(static_cast<size_t>(width) * 4 * kBandRows);
  bool ok = Encode(sink, width, height, read, band.data());
  // The buffered rest goes out at close; that is where a full disk usually shows.
  if (std::fclose(sink.file) != 0 && ok) {
    ok = false;
    sink.why = std::strerror(errno);
  }
  if (!ok) {
    if (regular)
      std::remove(path.c_str());  // a short picture would pass for a whole one
    return failed(sink.why.empty() ? "the picture could not be written" : sink.why);
  }
  return true;
}

}  // namespace pairpath::platform
