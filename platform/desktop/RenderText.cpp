#include "platform/desktop/RenderText.h"
#include "platform/Log.h"
#include "platform/desktop/Renderer.h"

#include <algorithm>
#include <cmath>
#include <pango/pangocairo.h>
#include <set>

namespace fd {

namespace {

// Families tried after a text's own font, for the scripts that the first lacks.
const char* const FALLBACK_FAMILIES[] = {"DejaVu Sans", "WenQuanYi Micro Hei", "Lohit Devanagari", "Loma"};
constexpr double MIN_SIZE = 2;
// Far above any text on screen; pango's sizes are ints in 1/1024 units and must not overflow.
constexpr double MAX_SIZE = 2000;
// Fitting costs a bounded number of layouts, whatever the text.
constexpr int MAX_SHRINK_STEPS = 6, MAX_SEARCH_STEPS = 8;
constexpr glong MAX_CHARS = 4096;
uint64_t g_layouts = 0;

void checkFonts(PangoFontMap* map) {
    PangoFontFamily** families = nullptr;
    int n = 0;
    pango_font_map_list_families(map, &families, &n);
    std::set<std::string> have;
    for (int i = 0; i < n; ++i)
        have.insert(pango_font_family_get_name(families[i]));
    g_free(families);
    for (const char* f : FALLBACK_FAMILIES)
        if (!have.count(f))
            logError(std::string("font '") + f + "' is not installed: some languages will show empty boxes");
}

// One context for every layout: no hinting and unrounded positions, so a text measures the same
// at every scale it is drawn at.
PangoContext* context() {
    static PangoContext* ctx = [] {
        PangoFontMap* map = pango_cairo_font_map_get_default();
        checkFonts(map);
        PangoContext* c = pango_font_map_create_context(map);
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(c, o);
        cairo_font_options_destroy(o);
        pango_cairo_context_set_resolution(c, 96);
        pango_context_set_round_glyph_positions(c, FALSE);
        // The paragraph direction comes from the text itself (Arabic and Hebrew read right to left).
        pango_context_set_base_dir(c, PANGO_DIRECTION_WEAK_LTR);
        return c;
    }();
    return ctx;
}

std::string familyList(const std::string& font) {
    std::string fam = font;
    for (const char* f : FALLBACK_FAMILIES) {
        if (!fam.empty()) fam += ",";
        fam += f;
    }
    return fam;
}

struct Extents {
    double x, y, w, h;
};

Extents layAt(PangoLayout* l, const TextBox& s, double size) {
    ++g_layouts;
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, familyList(s.format.font).c_str());
    pango_font_description_set_weight(d, s.format.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(d, size * PANGO_SCALE);
    pango_layout_set_font_description(l, d);
    pango_font_description_free(d);
    PangoRectangle logical;
    pango_layout_get_extents(l, nullptr, &logical);
    return {double(logical.x) / PANGO_SCALE, double(logical.y) / PANGO_SCALE,
            double(logical.width) / PANGO_SCALE, double(logical.height) / PANGO_SCALE};
}

bool inside(const Extents& e, const TextBox& s) {
    const double eps = 0.01;
    return e.w <= s.boxW + eps && e.h <= s.boxH + eps;
}

} // namespace

FittedText fitText(const TextBox& s) {
    FittedText out;
    double size = std::isfinite(s.format.size) ? std::clamp(s.format.size, MIN_SIZE, MAX_SIZE) : 24;
    out.size = size;
    if (s.text.empty()) return out;

    // Bytes that are not UTF-8 show as replacement marks instead of upsetting the layout.
    gchar* valid = g_utf8_make_valid(s.text.c_str(), gssize(s.text.size()));
    // A screen holds a few thousand letters at a readable size; a longer text is shown cut,
    // since the cost of laying out a long word grows faster than its length.
    if (g_utf8_strlen(valid, -1) > MAX_CHARS) *g_utf8_offset_to_pointer(valid, MAX_CHARS) = '\0';
    PangoLayout* l = pango_layout_new(context());
    out.layout.reset(l, [](PangoLayout* p) { g_object_unref(p); });
    pango_layout_set_text(l, valid, -1);
    g_free(valid);
    if (!s.language.empty()) {
        // The language picks letter forms and fonts (Serbian Cyrillic differs from Russian).
        PangoAttrList* attrs = pango_attr_list_new();
        pango_attr_list_insert(attrs,
                               pango_attr_language_new(pango_language_from_string(s.language.c_str())));
        pango_layout_set_attributes(l, attrs);
        pango_attr_list_unref(attrs);
    }
    PangoAlignment align = s.format.align == "center"  ? PANGO_ALIGN_CENTER
                           : s.format.align == "right" ? PANGO_ALIGN_RIGHT
                                                       : PANGO_ALIGN_LEFT;
    pango_layout_set_alignment(l, align);
    bool boxOk = s.boxW > 0 && s.boxH > 0 && std::isfinite(s.boxW) && std::isfinite(s.boxH);
    bool wrapped = s.wrap && boxOk;
    const int wrapWidth = int(std::min(s.boxW, 1e6) * PANGO_SCALE);
    pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
    // Measured on one line first: that layout costs little whatever the text, while wrapping a
    // long word breaks it letter by letter at a cost that grows with the square of its length.
    pango_layout_set_width(l, -1);
    Extents e = layAt(l, s, size);
    if (wrapped && (inside(e, s) || !s.shrink)) {
        pango_layout_set_width(l, wrapWidth);
        e = layAt(l, s, size);
    } else if (!inside(e, s) && s.shrink && boxOk) {
        if (!s.wrap) {
            // Unwrapped text scales almost linearly: jump to the estimate and correct it.
            double t = size;
            for (int i = 0; i < MAX_SHRINK_STEPS && !inside(e, s) && t > MIN_SIZE; ++i) {
                double k = std::min(s.boxW / std::max(e.w, 1e-6), s.boxH / std::max(e.h, 1e-6));
                t = std::max(MIN_SIZE, t * std::min(0.97, k * 0.995));
                e = layAt(l, s, t);
            }
            size = t;
        } else {
            // Wrapped lines cover at least the area of the one long line, so the text cannot fit
            // above the size where that area fills the box.
            double perUnit = (e.w / size) * (e.h / size);
            double hi = perUnit > 0 ? std::min(size, std::sqrt(s.boxW * s.boxH / perUnit) * 1.05) : size;
            if (hi < MIN_SIZE) {
                // It fits at no size: shown on one line, cut off at its box.
                wrapped = false;
                size = MIN_SIZE;
                e = layAt(l, s, size);
            } else {
                pango_layout_set_width(l, wrapWidth);
                double lo = MIN_SIZE;
                if (inside(layAt(l, s, hi), s)) lo = hi;
                for (int i = 0; i < MAX_SEARCH_STEPS && hi - lo > 0.05; ++i) {
                    double mid = (lo + hi) / 2;
                    if (inside(layAt(l, s, mid), s))
                        lo = mid;
                    else
                        hi = mid;
                }
                size = lo;
                e = layAt(l, s, size);
            }
        }
    }
    out.size = size;
    out.width = e.w;
    out.height = e.h;
    out.fits = boxOk && inside(e, s);
    out.unknownGlyphs = pango_layout_get_unknown_glyphs_count(l);

    if (wrapped) {
        out.originX = 0; // aligned by the layout inside the box width
    } else {
        PangoAlignment a = align;
        // Right-to-left text puts "left" at its start, on the right, as wrapped text does.
        PangoLayoutLine* first = pango_layout_get_line_readonly(l, 0);
        if (first && first->resolved_dir == PANGO_DIRECTION_RTL && a != PANGO_ALIGN_CENTER)
            a = a == PANGO_ALIGN_LEFT ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT;
        double free = (boxOk ? s.boxW : e.w) - e.w;
        double off = a == PANGO_ALIGN_CENTER ? free / 2 : a == PANGO_ALIGN_RIGHT ? free : 0;
        out.originX = off - e.x;
    }
    out.originY = ((boxOk ? s.boxH : e.h) - e.h) / 2 - e.y;
    return out;
}

void showFitted(cairo_t* cr, const FittedText& f) {
    if (!f.layout) return;
    cairo_move_to(cr, f.originX, f.originY);
    pango_cairo_show_layout(cr, f.layout.get());
    cairo_new_path(cr);
}

uint64_t textLayouts() { return g_layouts; }

TextBox textBoxOf(const TextField& t) {
    return {t.text(), t.format(), t.language, t.width, t.height, t.wrap, t.shrinkToFit};
}

double checkBoxLabelX(const CheckBox& b) { return b.boxSize * 1.25; }

TextBox checkBoxLabelBox(const CheckBox& b) {
    return {b.label, b.labelFormat(), b.language, b.width - checkBoxLabelX(b), b.boxSize, false, true};
}

namespace {
TextMeasure measureOf(const FittedText& f) { return {f.width, f.height, f.unknownGlyphs, f.size, f.fits}; }
} // namespace

TextMeasure measureText(const TextField& field) { return measureOf(fitText(textBoxOf(field))); }
TextMeasure measureCheckBoxLabel(const CheckBox& box) { return measureOf(fitText(checkBoxLabelBox(box))); }

int unknownGlyphCount(const std::string& text, const std::string& lang, const std::string& font,
                      double size) {
    TextBox s;
    s.text = text;
    s.language = lang;
    s.format.font = font;
    s.format.size = size;
    s.boxW = s.boxH = 1e6;
    s.shrink = false;
    return fitText(s).unknownGlyphs;
}

} // namespace fd

// Fontconfig's pattern caches, held by pango's font map for the life of the process, are not
// traceable by the leak checker; they are not leaks of ours. (Used only in sanitizer builds.)
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
