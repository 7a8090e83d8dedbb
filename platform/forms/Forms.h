// Everything of the Forms stand-in that menus and dialogs use, in one include.
#pragma once

#include "forms/ContextMenuStrip.h"
#include "forms/Control.h"
#include "forms/Controls.h"
#include "forms/DialogSnapshot.h"
#include "forms/Drawing.h"
#include "forms/Form.h"
#include "forms/FormsObjects.h"
#include "forms/FormsReset.h"
#include "forms/FormsTypes.h"
#include "forms/MenuSnapshot.h"
#include "forms/ScriptedUser.h"
#include "forms/TextMeasurer.h"
#include "forms/ToolStripItem.h"
#include "forms/ToolStripRenderer.h"
