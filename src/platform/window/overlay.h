// Overlay drawing over the whole screen for rubber bands, frame metrics and
// pointer capture.
#pragma once

namespace hf::platform::window {

void vrootoff(int& x, int& y);
void get_negated_window_offset(int& x, int& y);
int open_overlay_dc();
void close_overlay_dc();
void set_overlay_raster_op(int mode);
void overlay_noop(int flag);
void draw_overlay_rectangle(int x1, int y1, int x2, int y2, int ox, int oy);
void get_window_frame_size(int& fx, int& fy);
void get_frame_offsets(int& x, int& y, int& fy, int& fx, int flag);
int capture_pointer();
void release_pointer();

}  // namespace hf::platform::window
