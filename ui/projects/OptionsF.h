#pragma once

class TBaseOptions;

// Edits which confirmations and offers the user wants. True when closed with OK.
bool ShowOptionsDialog(TBaseOptions& options);
