#pragma once
// Every dialog template of varnel, as data for the dialog layer.
//
// Reading the data:
// - A radio group runs from a control marked Style::Group to the next control
//   so marked; only the radio buttons in that range belong to it.
// - Controls earlier in a list lie above later ones where they overlap.
// - Where the source tables name no tab stops, controls carry the usual
//   defaults of a dialog editor: push buttons, check boxes, edits, combos,
//   lists, the tab control and sliders stop; radios, statics and up-downs not.
// - A template without DialogStyle::Child is a top-level window.
#include "dialog/dialog_template.h"
#include "settings/domain.h"

namespace res {

inline constexpr int kWatermarkPageCount = model::kSlotCount;

const dlg::DialogTemplate& MainDialogTemplate();        // 102
const dlg::DialogTemplate& AboutTemplate();             // 100
const dlg::DialogTemplate& LayoutPageTemplate();        // 130
const dlg::DialogTemplate& WatermarkFontTemplate();     // 134
const dlg::DialogTemplate& WatermarkLibraryTemplate();  // 138
const dlg::DialogTemplate& CredentialsTemplate();       // 150

// Page 1..5: templates 132, 140, 141, 144, 145. Any other page number gives
// page 1's template.
const dlg::DialogTemplate& WatermarkPageTemplate(int page);

// Resource number of watermark page 1..5 (132 for any other number).
int WatermarkPageResource(int page);

// The template with that resource number, or null when there is none.
const dlg::DialogTemplate* FindTemplate(int resourceId);

// The control with that id in a template, or null.
const dlg::ControlTemplate* FindControl(const dlg::DialogTemplate& t, int id);

}  // namespace res
