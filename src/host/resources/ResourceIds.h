#ifndef TAVRIN_HOST_RESOURCE_IDS_H
#define TAVRIN_HOST_RESOURCE_IDS_H

// Resource ids of tavrin.exe, shared by the resource script and the code that loads the resources. Plain
// #defines and include guards only: the resource compiler understands nothing else.

// The application icon group: the executable's icon in the file manager, and the window's icon.
#define TAVRIN_APP_ICON_ID 101

#endif
