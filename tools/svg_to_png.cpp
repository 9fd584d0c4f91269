// Rasterises an SVG file to a square PNG of the given side: the icons of the desktop entry and
// of the web app come from the one drawing.
#include <cairo.h>
#include <cstdio>
#include <cstdlib>
#include <librsvg/rsvg.h>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: svg_to_png IN.svg SIDE OUT.png\n");
        return 2;
    }
    int side = std::atoi(argv[2]);
    if (side < 1 || side > 4096) {
        std::fprintf(stderr, "svg_to_png: side %s is not 1 to 4096\n", argv[2]);
        return 2;
    }
    GError* err = nullptr;
    RsvgHandle* svg = rsvg_handle_new_from_file(argv[1], &err);
    if (!svg) {
        std::fprintf(stderr, "svg_to_png: %s: %s\n", argv[1], err ? err->message : "cannot read");
        return 1;
    }
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    cairo_t* cr = cairo_create(out);
    RsvgRectangle vp{0, 0, double(side), double(side)};
    bool ok = rsvg_handle_render_document(svg, cr, &vp, &err);
    cairo_destroy(cr);
    if (ok) ok = cairo_surface_write_to_png(out, argv[3]) == CAIRO_STATUS_SUCCESS;
    if (!ok) std::fprintf(stderr, "svg_to_png: cannot write %s\n", argv[3]);
    cairo_surface_destroy(out);
    g_object_unref(svg);
    return ok ? 0 : 1;
}
