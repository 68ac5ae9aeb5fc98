/// <reference types="vite/client" />

/** The product's version, a dotted number, put in by the build from the host's CMake project. */
declare const __VELLUX_VERSION__: string;
