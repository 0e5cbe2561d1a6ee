// The private fields of `UIPanel` a prefab stores, in the order its field list declares them:
// how it clips, its clip region (centre and size before the offset), the softness of a soft
// clip and the clip offset, so that a list laid out in a prefab comes with its window, and its
// depth, so that a prefab shown over others draws over them. Kept
// apart from UIWidget.h so that the writers of prefabs need not include the drawing classes.
#pragma once

#define VORN_UIPANEL_STORED(S) S(mClipping) S(mClipRange) S(mClipSoftness) S(mClipOffset) S(mDepth)
