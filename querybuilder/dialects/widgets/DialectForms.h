#pragma once

// Makes the dialects' properties dialogs known to the query builder; to be called once, at start-up.
void RegisterDialectForms();
