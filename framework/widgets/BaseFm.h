#pragma once

#include <QWidget>

#include "platform/widgets/Control.h"

// The base of the frames: groups of controls that a window embeds.
class TBaseFrame : public QWidget {
public:
    explicit TBaseFrame(QWidget* parent = nullptr) : QWidget(parent) {}
};
