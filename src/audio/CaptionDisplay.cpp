/*
 * Joins the current captions into one text each frame, an empty list giving an empty text, and
 * writes the widget only when the result differs from the last.
 */
#include "audio/CaptionDisplay.h"

#include "audio/Captions.h"

namespace vl {

void CaptionDisplay::OnFrame() {
    Text* t = lines.Get();
    if (t == nullptr) return;
    std::string text;
    for (const Caption& c : Captions::Current()) {
        if (!text.empty()) text += '\n';
        if (c.marker == "<") text += "< ";
        text += "[" + c.text + "]";
        if (c.marker == ">") text += " >";
        else if (c.marker == "^" || c.marker == "v") text += " " + c.marker;
    }
    if (text != shown_) {
        shown_ = text;
        t->text = shown_;
    }
}

}  // namespace vl
