#include "writers/flat/HtmlWriterProperties.h"

void THtmlWriterProperties::Publish(TPropertyList& list) {
    TDataWriterProperties::Publish(list);
    PublishLook(list);
}
