#pragma once

class TastNode;
class TSQLFromSource;

// The pass behind TastNode::PrepareAndFixup, for the expression of a calculated field: it sees the one source, and
// knows it by its object's name whatever alias the query gives it.
void BindToSource(TastNode& expression, TSQLFromSource& source);

// When the node compares a parameter with a bound or unbound column, notes the column in the parameter.
void DescribeParameters(TastNode& node);
