// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a screen reader is told of the window where Qt's own accessibles say too little or too
// much: the main window is a frame named by its caption, a link label is a link it can press,
// and a control hidden on purpose (the form's hidden edits) is not in the tree at all. Installed
// once, before the window is made.
void installAccessibles();
