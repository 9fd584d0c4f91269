#pragma once
// The browser side of the web backend (platform/web/page.js), as the C++ side calls it.

extern "C" {
// --- the page
void fd_page_attach();
int fd_page_width();
int fd_page_height();
double fd_page_now();
void fd_page_wake_at(double ms); // below 0: no wake-up
void fd_page_request_frame();
void fd_page_cursor(int hand);
char* fd_page_query(const char* name); // malloc'd, or null
void fd_page_script_done(int code, const char* message, const char* output);
// The screen shown: its label, its name in the game's language (BCP 47 `lang`), for the page's
// live region.
void fd_page_screen(const char* label, const char* name, const char* lang);

// --- drawing (device pixels; transforms are whole device matrices)
void fd_draw_begin();
// One damaged rectangle of the frame, or the whole canvas: cleared, then drawn into up to its end.
void fd_draw_area_begin(int x, int y, int w, int h, int whole);
void fd_draw_area_end();
void fd_draw_end();
void fd_draw_transform(double a, double b, double c, double d, double e, double f);
void fd_draw_shape(int kind, double x, double y, double w, double h, double radius, unsigned fill,
                   double fillAlpha, unsigned stroke, double strokeWidth, double alpha);
int fd_draw_picture(const char* path, int pw, int ph, double x, double y, double w, double h, double alpha);
void fd_draw_checkbox(double size, int selected, double alpha, unsigned fill, unsigned line, unsigned tick);
void fd_draw_save();
void fd_draw_restore();
void fd_draw_clip(double x, double y, double w, double h);
void fd_layer_begin(int x, int y, int w, int h);
void fd_layer_end(double alpha);
void fd_layer_read(unsigned* argb);
void fd_layer_write(const unsigned* argb);
void fd_draw_stats(double* out); // rasters kept, their bytes, rasterisations

// --- text; align 0 left, 1 centre, 2 right; wrapW below 0 for no wrapping
void fd_text_measure(const char* text, const char* font, int bold, double size, double wrapW, int align,
                     const char* lang, double* out); // x, y, w, h, right to left
void fd_text_draw(const char* text, const char* font, int bold, double size, double wrapW, int align,
                  const char* lang, double ox, double oy, unsigned colour, double alpha);

// --- sound
int fd_sound_play(const char* path, int loops);
void fd_sound_stop_all();
int fd_sound_playing(int channel);
int fd_sound_active();

// --- local storage
char* fd_store_get(const char* key); // malloc'd, or null
int fd_store_set(const char* key, const char* text);
void fd_store_remove(const char* key);

// --- the application
int fd_app_open_url(const char* url);
void fd_app_exit();
void fd_app_keep_awake();
void fd_app_full_screen(int on);
double fd_app_bytes();
char* fd_app_languages(); // malloc'd, comma-separated BCP 47 tags, or null
}
