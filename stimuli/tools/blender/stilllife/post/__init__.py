"""Developing the rendering as a camera would: the renderer's grain taken out,
then the lens, the sensor and the camera's JPEG."""
