#include "framework/DataWriterProperties.h"

#include "platform/system/FormatSettings.h"

TDataWriterFormats::TDataWriterFormats()
    : DecimalSeparator(FormatSettings().DecimalSeparator),
      DecimalThousandSeparator(FormatSettings().ThousandSeparator),
      DateFormat(FormatSettings().ShortDateFormat),
      TimeFormat(FormatSettings().ShortTimeFormat),
      DateTimeFormat(FormatSettings().LongDateFormat),
      CurrencyString(FormatSettings().CurrencyString),
      CurrencyDecimalSeparator(DecimalSeparator),
      CurrencyDigits(FormatSettings().CurrencyDecimals),
      CurrencyThousandSeparator(DecimalThousandSeparator) {}

void TDataWriterFormats::Publish(TPropertyList& list) {
    list("DecimalSeparator", DecimalSeparator);
    list("DecimalThousandSeparator", DecimalThousandSeparator);
    list("DateFormat", DateFormat);
    list("TimeFormat", TimeFormat);
    list("DateTimeFormat", DateTimeFormat);
    list("CurrencyString", CurrencyString);
    list("CurrencyDecimalSeparator", CurrencyDecimalSeparator);
    list("CurrencyDigits", CurrencyDigits);
    list("CurrencyThousandSeparator", CurrencyThousandSeparator);
    list("BooleanTrue", BooleanTrue);
    list("BooleanFalse", BooleanFalse);
    list("NullValue", NullValue);
}
