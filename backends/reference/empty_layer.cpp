// The default interface layer (libzrv_vexlo.so). On i386 the default interface needs nothing
// beyond the core, so the layer is only present: the loader requires a library of this name.
