// Symbol visibility for the library's own code.
//
// Everything is compiled with -fvisibility=hidden. A function the library both exports and
// calls itself is defined once under a hidden internal name; ZRV_PUBLIC_ALIAS puts the exported
// name on the same address. Internal callers use the hidden name, so their calls bind inside the
// library (no PLT, no %ebx) and cannot be redirected by an application that defines the public
// name. The version script in exports/ has the final word on what is exported.
#pragma once

#define ZRV_EXPORT extern "C" __attribute__((visibility("default")))
#define ZRV_HIDDEN extern "C" __attribute__((visibility("hidden")))

// ZRV_PUBLIC_ALIAS(ret, public_name, (params), internal_name)
#define ZRV_PUBLIC_ALIAS(ret, name, params, target) ZRV_EXPORT ret name params __attribute__((nothrow, alias(#target)))
