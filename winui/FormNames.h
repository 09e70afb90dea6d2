// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "form/FormLayout.h"

// The Windows window and its suites name the form's controls and places without the namespace.
using form::Bounds;
using form::ControlId;
using form::ControlLayout;
using form::formControl;
using form::kAddressFontHeight;
using form::kButton1;
using form::kButton2;
using form::kButton3;
using form::kButton4;
using form::kClientHeight;
using form::kClientWidth;
using form::kDesignDpi;
using form::kEdit1;
using form::kEdit2;
using form::kEditSoftVer;
using form::kFormControls;
using form::kFormFontHeight;
using form::kGroupBox1;
using form::kGrowsToFit;
using form::kHidden;
using form::kLabel1;
using form::kLabel2;
using form::kLabel3;
using form::kMemo1;
using form::kMemo2;
using form::kPageControl1;
using form::kStatusBar1;
using form::kStyledLink;
using form::kTabSheet1;
using form::kTabSheet1Caption;
using form::kTabSheet2;
using form::kTabSheet2Caption;
using form::kTabSheetHeight;
using form::kTabSheetWidth;
using form::Parent;
using form::scaled;
