#pragma once

void ShowAboutBox();
