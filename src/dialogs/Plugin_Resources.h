// The plug-in's own resource set ("Mir_Vel_WIN.Plugin_RC"): the images its dialogs show by name.
#pragma once

// Puts the plug-in's images into the resource set when they are not there yet.
void installPluginResources();
