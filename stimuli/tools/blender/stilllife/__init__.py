"""The still life behind the reference picture, a module for each subject;
scene.py beside this folder is what Blender runs (see main.py)."""
