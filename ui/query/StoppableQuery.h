#pragma once

#include <functional>

class QWidget;
class TCoreDatabase;

// Connects the database and does the work in another thread; what that raises is raised here. When it takes a while, a
// dialog over the owner lets the user stop it. The result is then false, and the database good only for disconnecting.
bool RunStoppableQuery(QWidget& owner, TCoreDatabase& database, const std::function<void()>& work);
