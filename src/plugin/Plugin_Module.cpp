// The plug-in module: everything lives in the mv_plugin library, linked whole into this module.
