// Resource numbers of quorbit's Windows build.
#pragma once

#define IDD_QUORBIT_DIALOG 102  // the waiting dialog, never shown
#define IDR_MAINFRAME 128       // the dialog's icon: not among the resources, so it has none
#define IDI_QUORBIT 130         // the executable's icon
#define IDC_WAIT_TEXT -1        // the dialog's one static text (IDC_STATIC)
