#pragma once

class QObject;

// Gives the Designer's commands their pictures: the icon theme's picture of each command's
// standard name, else a picture of our own; the exam items' commands and the commands that have
// no standard name keep the Designer's own pictures. Actions are found among window's children by
// their names.
void SetCommandPictures(QObject &window);
