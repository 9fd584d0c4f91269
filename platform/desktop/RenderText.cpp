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

uint64_t g_layouts = 0;

TextExtents layAt(PangoLayout* l, const TextBox& s, double size) {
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

} // namespace

FittedText fitText(const TextBox& s) {
    FittedText out;
    out.size = startTextSize(s);
    if (s.text.empty()) return out;

    // Bytes that are not UTF-8 show as replacement marks instead of upsetting the layout.
    gchar* valid = g_utf8_make_valid(s.text.c_str(), gssize(s.text.size()));
    if (g_utf8_strlen(valid, -1) > MAX_TEXT_CHARS) *g_utf8_offset_to_pointer(valid, MAX_TEXT_CHARS) = '\0';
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
    pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
    const int wrapWidth = int(std::min(s.boxW, 1e6) * PANGO_SCALE);
    TextExtents e;
    bool wrapped = false;
    out.size = fitTextSize(
        s,
        [&](double size, bool wrap) {
            pango_layout_set_width(l, wrap ? wrapWidth : -1);
            return layAt(l, s, size);
        },
        e, wrapped);
    out.width = e.w;
    out.height = e.h;
    out.fits = s.bounded() && textInside(e, s);
    out.unknownGlyphs = pango_layout_get_unknown_glyphs_count(l);
    PangoLayoutLine* first = pango_layout_get_line_readonly(l, 0);
    Point o = textOrigin(s, e, first && first->resolved_dir == PANGO_DIRECTION_RTL, wrapped);
    out.originX = o.x;
    out.originY = o.y;
    return out;
}

void showFitted(cairo_t* cr, const FittedText& f) {
    if (!f.layout) return;
    cairo_move_to(cr, f.originX, f.originY);
    pango_cairo_show_layout(cr, f.layout.get());
    cairo_new_path(cr);
}

namespace {
TextMeasure measureOf(const FittedText& f) { return {f.width, f.height, f.unknownGlyphs, f.size, f.fits}; }
} // namespace

uint64_t textLayouts() { return g_layouts; }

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
