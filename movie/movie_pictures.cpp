/*
 * Carries a movie's frames from queued data to the screen. Setup reads the primary surface's pixel
 * format and size and builds the colour tables, on which decoding and presenting then rely. For
 * each frame the header is checked, two pictures are locked, the decoder of the frame's kind fills
 * the current one, and presenting blits it to the primary surface or the back buffer. Swapping
 * comes after presenting, so that the next frame finds this one as its previous picture. Without a
 * display the caller's two buffers stand in for the surfaces and presenting does nothing.
 */
#include "movie/movie_pictures.h"

#include <utility>

#include "engine/data/byte_order.h"
#include "movie/movie_dct.h"
#include "movie/movie_stream.h"

namespace {

using ves::dd::Surface;

void release_pictures(MOVIE_CONTROL* c) {
  for (Surface** p : {&c->m_pCurrentPicture, &c->m_pPreviousPicture}) {
    if (*p) (*p)->release();
    *p = nullptr;
  }
}

// The two picture surfaces, made on the first frame and made anew for a
// frame of another size. A surface that cannot be made stays null, and
// frames are skipped while it is missing.
void ensure_pictures(MOVIE_CONTROL* c, int32_t width, int32_t height) {
  auto fits = [&](const Surface* p) { return p && p->width() == width && p->height() == height; };
  if (fits(c->m_pCurrentPicture) && fits(c->m_pPreviousPicture)) return;
  release_pictures(c);
  if (!c->m_pDirectDraw) return;
  if (c->m_pDirectDraw->create_surface(width, height, &c->m_pCurrentPicture) != ves::dd::DD_OK)
    c->m_pCurrentPicture = nullptr;
  if (c->m_pDirectDraw->create_surface(width, height, &c->m_pPreviousPicture) != ves::dd::DD_OK)
    c->m_pPreviousPicture = nullptr;
  // Decoding needs both pictures, so one made alone is released and the next frame tries again.
  if (!c->m_pCurrentPicture || !c->m_pPreviousPicture) release_pictures(c);
}

// The result of the restore is not looked at, since the lock after it decides. A non-null return
// leaves the surface locked, and the caller must unlock it.
uint8_t* lock_picture(Surface* s, int32_t& pitch) {
  if (!s) return nullptr;
  if (s->is_lost() != ves::dd::DD_OK) s->restore();
  ves::dd::SURFACE_DESC d;
  if (s->lock(d) != ves::dd::DD_OK) return nullptr;
  pitch = d.m_Pitch;
  return static_cast<uint8_t*>(d.m_pPixels);
}

// Key frame palette: entries below the count, scaled by the brightness.
void take_key_palette(MOVIE_CONTROL* c, const uint8_t* rgb, int32_t count) {
  // Read once, so a brightness changed during the loop cannot give one palette two scales.
  const uint32_t brightness = uint32_t(c->m_Brightness.load());
  for (int32_t i = 0; i < count; ++i)
    for (int k = 0; k < 3; ++k) {
      // Brightness is a percentage: 200 at 150 gives 300 and is held at 255, at 50 it gives 100.
      const uint32_t v = uint32_t(rgb[3 * i + k]) * brightness / 100;
      c->m_Palette[i][k] = uint8_t(v > 255 ? 255 : v);
    }
}

// Widths go by 8 because put_index_picture writes eight pixels at a time, heights by 4 because
// delta frames work in 4x4 blocks.
bool key_size_allowed(int32_t width, int32_t height) {
  return width > 0 && height > 0 && width % 8 == 0 && height % 4 == 0 && width <= MOVIE_MAX_SIDE &&
         height <= MOVIE_MAX_SIDE;
}

}  // namespace

void movie_video_setup(MOVIE_STREAM* s) {
  MOVIE_CONTROL* c = s->m_pControl;
  if (c->m_SoundOnly) return;
  c->m_pCurrentPicture = c->m_pPreviousPicture = nullptr;
  if (!(c->m_Flags & MOVIE_FLAG_NO_DISPLAY) && c->m_pPrimary) {
    ves::dd::SURFACE_DESC d;
    c->m_pPrimary->get_desc(d);
    s->m_ScreenWidth = d.m_Width;
    s->m_ScreenHeight = d.m_Height;
    c->m_Format = describe_pixel_format(d.m_Format);
    if (c->m_Format.m_TotalBits == 8 && !(c->m_Flags & MOVIE_FLAG_CALLER_PALETTE) && c->m_pDirectDraw) {
      s->m_pOwnPaletteEntries.reset(new (std::nothrow) ves::dd::PALETTE_ENTRY[256]());
      c->m_pPaletteEntries = s->m_pOwnPaletteEntries.get();
      if (c->m_pPaletteEntries &&
          c->m_pDirectDraw->create_palette(ves::dd::DDPCAPS_8BIT | ves::dd::DDPCAPS_ALLOW256, c->m_pPaletteEntries,
                                           &c->m_pPalette) == ves::dd::DD_OK)
        c->m_pPrimary->set_palette(c->m_pPalette);
    }
  }
  // 100 leaves the palette colours as stored.
  if (!(c->m_Flags & MOVIE_FLAG_KEEP_BRIGHTNESS)) c->m_Brightness = 100;
  movie_build_colour_tables(s);
  // Until this is set, movie_video_release frees only the colour tables.
  s->m_VideoReady = 1;
}

bool movie_decode_frame(MOVIE_STREAM* s, const MOVIE_QUEUE_ENTRY& e) {
  MOVIE_CONTROL* c = s->m_pControl;
  const uint8_t* data = e.m_pData.load();
  const uint32_t size = e.m_Size;
  if (!data) return false;
  const bool wide = c->m_Flags & MOVIE_FLAG_DOUBLE_WIDTH;
  int32_t width = 0, height = 0;
  const uint8_t* lz = nullptr;
  uint32_t lz_bytes = 0;
  // This first switch only checks the header and finds the size, so a frame refused here has not
  // touched the recorded size or the surfaces.
  switch (e.m_Kind) {
    case 1: {
      if (size < 12) return false;
      width = ves::read_le16(data);
      height = ves::read_le16(data + 2);
      const int32_t count = ves::read_le16(data + 6);
      // The count is bounded before the colours are read: 256 entries need 12 + 768 = 780 bytes
      // ahead of the packed picture.
      if (!key_size_allowed(width, height) || count > 256 || 12u + 3u * uint32_t(count) > size) return false;
      take_key_palette(c, data + 12, count);
      s->m_PaletteCount = count;
      lz = data + 12 + 3 * count;
      lz_bytes = size - 12 - 3 * uint32_t(count);
      break;
    }
    case 2:
      // A delta frame builds on the index picture of the same size.
      if (!s->m_pCurrentIndex || c->m_Width != s->m_IndexWidth || c->m_Height != s->m_IndexHeight) return false;
      width = c->m_Width;
      height = c->m_Height;
      break;
    case 3:
    case 4:
      if (size < 8) return false;
      width = ves::read_le16s(data);
      height = ves::read_le16s(data + 2);
      // Sides that are not multiples of 16 pass here; the DCT decoders turn them down themselves.
      if (width <= 0 || height <= 0 || width > MOVIE_MAX_SIDE || height > MOVIE_MAX_SIDE) return false;
      break;
    default: return false;
  }
  // Stored before decoding because movie_present and a following delta frame take their size from
  // here.
  c->m_Width = width;
  c->m_Height = height;

  uint8_t* current = nullptr;
  uint8_t* previous = nullptr;
  int32_t pitch = 0, previous_pitch = 0;
  const bool no_display = c->m_Flags & MOVIE_FLAG_NO_DISPLAY;
  if (no_display) {
    current = c->m_pCallerPictures[0];
    previous = c->m_pCallerPictures[1];
    pitch = width * (wide ? 4 : 2);
    if (!current || !previous) return false;
  } else {
    // Double width stores each pixel twice, so the surface is twice as wide as the frame.
    ensure_pictures(c, wide ? width * 2 : width, height);
    current = lock_picture(c->m_pCurrentPicture, pitch);
    if (!current) return false;
    previous = lock_picture(c->m_pPreviousPicture, previous_pitch);
    // The first lock is undone here, so no failure returns with a surface still locked.
    if (!previous) {
      c->m_pCurrentPicture->unlock();
      return false;
    }
  }

  const bool palette_screen = c->m_Format.m_TotalBits == 8;
  bool decoded = false;
  switch (e.m_Kind) {
    case 1:
      decoded = decode_key_frame(s, width, height, lz, lz_bytes);
      // Delta frames bring no palette and go on using these pixels. A palette screen takes the
      // indexes themselves and needs none.
      if (!palette_screen) build_palette_pixels(s);
      if (decoded) put_index_picture(s, current, pitch);
      break;
    case 2:
      decoded = decode_delta_frame(s, data, size);
      if (decoded) put_index_picture(s, current, pitch);
      break;
    case 3:
    case 4: {
      const MOVIE_DCT_HEADER h = movie_read_dct_header(data);
      const uint8_t* body = data + MOVIE_DCT_HEADER_BYTES;
      const uint32_t body_size = size - MOVIE_DCT_HEADER_BYTES;
      decoded = e.m_Kind == 3 ? decode_dct_frame(s, h, body, body_size, current, previous, pitch)
                              : decode_dct2_frame(s, h, body, body_size, current, previous, pitch);
      break;
    }
  }
  if (!no_display) {
    c->m_pPreviousPicture->unlock();
    c->m_pCurrentPicture->unlock();
  }
  return decoded;
}

void movie_present(MOVIE_STREAM* s) {
  MOVIE_CONTROL* c = s->m_pControl;
  const uint32_t flags = c->m_Flags;
  if (flags & MOVIE_FLAG_NO_DISPLAY) return;
  Surface* target = (flags & MOVIE_FLAG_FLIP) ? c->m_pBackBuffer : c->m_pPrimary;
  if (!target || !c->m_pCurrentPicture) return;
  const bool palette_screen = c->m_Format.m_TotalBits == 8;
  if (palette_screen && c->m_pPaletteEntries)
    for (int i = 0; i < 256; ++i)
      c->m_pPaletteEntries[i] = {c->m_Palette[i][0], c->m_Palette[i][1], c->m_Palette[i][2], 0};

  int32_t source_width = c->m_Width, source_height = c->m_Height;
  int32_t out_width = (flags & MOVIE_FLAG_OUTPUT_WIDTH) ? c->m_OutputWidth : c->m_Width;
  int32_t out_height = (flags & MOVIE_FLAG_OUTPUT_HEIGHT) ? c->m_OutputHeight : c->m_Height;
  if (flags & MOVIE_FLAG_DOUBLE_WIDTH) {
    source_width *= 2;
    out_width *= 2;
  }
  const bool rows = flags & (MOVIE_FLAG_DOUBLE_ROWS | MOVIE_FLAG_SCAN_LINES);
  // A 320x200 frame with double width and scan lines counts as 640x400, so centring on a 640x480
  // screen puts it at x = 0, y = 40 before the offsets.
  if (rows) {
    source_height *= 2;
    out_height *= 2;
  }
  int32_t x = 0, y = 0;
  if (flags & MOVIE_FLAG_CENTRE_X) x += (s->m_ScreenWidth - out_width) >> 1;
  if (flags & MOVIE_FLAG_CENTRE_Y) y += (s->m_ScreenHeight - out_height) >> 1;
  if (flags & MOVIE_FLAG_X_OFFSET) x += c->m_XOffset;
  if (flags & MOVIE_FLAG_Y_OFFSET) y += c->m_YOffset;
  if (target->is_lost() != ves::dd::DD_OK) target->restore();

  if (rows) {
    // Each picture row is blitted alone: r = 2 draws row 1 at y + 2. Row y + 3 repeats it, or is
    // left undrawn with scan lines, which win when both flags are set. Here out_height affects
    // only the centring.
    for (int32_t r = 0; r < source_height; r += 2) {
      const ves::dd::RECT from{0, r / 2, source_width, r / 2 + 1};
      const ves::dd::RECT to{x, y + r, x + out_width, y + r + 1};
      target->blit(&to, c->m_pCurrentPicture, &from);
      if (!(flags & MOVIE_FLAG_SCAN_LINES)) {
        const ves::dd::RECT below{x, y + r + 1, x + out_width, y + r + 2};
        target->blit(&below, c->m_pCurrentPicture, &from);
      }
    }
  } else {
    const ves::dd::RECT from{0, 0, source_width, source_height};
    const ves::dd::RECT to{x, y, x + out_width, y + out_height};
    target->blit(&to, c->m_pCurrentPicture, &from);
  }
  if (flags & MOVIE_FLAG_FLIP) {
    if (c->m_pPrimary) c->m_pPrimary->flip();
    // The colours go in only after the flip is asked for; set earlier, they would recolour the
    // picture still on screen.
    if (palette_screen && c->m_pPalette && c->m_pPaletteEntries) c->m_pPalette->set_entries(0, 256, c->m_pPaletteEntries);
  }
}

// The frame just shown becomes the source for copied macroblocks and the older picture is drawn
// over next. The caller's buffers trade places too, so the newest is then at index 1.
void movie_swap_pictures(MOVIE_STREAM* s) {
  MOVIE_CONTROL* c = s->m_pControl;
  std::swap(c->m_pCurrentPicture, c->m_pPreviousPicture);
  if (c->m_Flags & MOVIE_FLAG_NO_DISPLAY) std::swap(c->m_pCallerPictures[0], c->m_pCallerPictures[1]);
}

void movie_video_release(MOVIE_STREAM* s) {
  // Comes before the test below because the tables can exist even when setup stopped early: the
  // DCT decoders build them on demand.
  movie_free_colour_tables(s);
  if (!s->m_VideoReady) return;
  MOVIE_CONTROL* c = s->m_pControl;
  if (!(c->m_Flags & MOVIE_FLAG_NO_DISPLAY)) release_pictures(c);
  if (!(c->m_Flags & MOVIE_FLAG_CALLER_PALETTE)) {
    if (c->m_pPalette) c->m_pPalette->release();
    c->m_pPalette = nullptr;
    // Cleared before the entries are freed, so the record keeps no dangling pointer.
    if (s->m_pOwnPaletteEntries) c->m_pPaletteEntries = nullptr;
    s->m_pOwnPaletteEntries.reset();
  }
  s->m_pCurrentIndex.reset();
  s->m_pPreviousIndex.reset();
  s->m_pRowOffsets.reset();
  s->m_pBlockVectors.reset();
  s->m_pBlockTable.reset();
  s->m_pMotionVectors.reset();
  s->m_pMotionOffsets.reset();
  // The capacities must fall with the tables, or grow_tables would take a freed table for one that
  // is large enough.
  s->m_VectorCapacity = s->m_BlockCapacity = 0;
  s->m_IndexWidth = s->m_IndexHeight = 0;
  s->m_VideoReady = 0;
}
