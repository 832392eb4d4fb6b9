// settings.cpp - programming the module: receipt layout, tables, clock, printer, options,
// service numbers, fuel tables and data blocks.
#include <cstring>

#include "api.h"
#include "session.h"

namespace tc {

namespace {

// Returns E_DOC_OPEN while any document is open. Callers run it inside the transaction, so a
// refusal leaves the module exactly as it was.
int noDocument(const Ctx& c) {
    return c.m.doc == D_NONE ? OK : E_DOC_OPEN;
}

// Tax and currency rates may not change once this sum is positive; callers answer E_SHIFT.
bool shiftHasTurnover(const Module& m) {
    return m.tot[T_RECEIPTS] + m.tot[T_RETURN_RECEIPTS] > 0;
}

// A line attribute is one byte; 28 is the field separator of the answers and cannot be one.
bool validAttr(int a) {
    return a >= 0 && a <= 255 && a != 0x1c;
}

// The pointer to member picks header, footer or footer2, and N comes from that array's size. attrs
// and texts must each hold N entries.
template <size_t N>
int setLines(std::array<Line, N> Module::*field, const int* attrs, const char* const* texts) {
    return run(S_LAYOUT, [&](Ctx& c) {
        std::array<Line, N>& target = c.m.*field;
        if (int rc = noDocument(c))
            return rc;
        // Every line is checked before any is written, so a bad fourth line leaves lines one to
        // three unchanged too.
        for (size_t i = 0; i < N; ++i) {
            if (int rc = checkText(texts[i], kHeaderLineMax))
                return rc;
            if (!validAttr(attrs[i]))
                return int(E_RANGE);
        }
        for (size_t i = 0; i < N; ++i)
            target[i] = {attrs[i], texts[i]};
        return int(OK);
    });
}

// The value is checked before run, so a bad flag never opens the memory file. There is no
// open-document check: these flags can change while a receipt is open.
int setFlag(int Module::*field, int value) {
    if (value != 0 && value != 1)
        return E_RANGE;
    return run(S_LAYOUT, [&](Ctx& c) {
        c.m.*field = value;
        return int(OK);
    });
}

// Moves the module clock so that it shows the given moment (naive seconds).
void setClock(Module& m, int64_t target) {
    // Only the offset moves. For example, if the module shows 1000 and the target is 1600, the
    // offset grows by 600, and later readings keep advancing with the host clock.
    m.clockOffset += target - moduleNow(m);
}

// Counts years from March, so the leap day falls at the end of the counted year. Trace for
// 1970-01-01: y=1969, era=4, yoe=369, doy=306, doe=135080, and 4*146097+135080-719468 gives 0.
int64_t daysFromCivil(int y, int mo, int d) { // days since 1970-01-01
    y -= mo <= 2;
    int64_t era = y / 400;
    int64_t yoe = y - era * 400;
    int64_t doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// s must not be null. "12.5" and "5." pass; ".", "1.2.3" and "" fail.
bool decimalText(const char* s) { // digits with at most one point, at least one digit
    int points = 0, digits = 0;
    for (; *s; ++s) {
        if (*s == '.')
            ++points;
        else if (*s >= '0' && *s <= '9')
            ++digits;
        else
            return false;
    }
    return points <= 1 && digits > 0;
}

} // namespace

// ---- header and footers ----------------------------------------------------------------

int SetHeaderEx2(int a1, const char* l1, int a2, const char* l2, int a3, const char* l3, int a4,
                 const char* l4, int a5, const char* l5, int a6, const char* l6) {
    // The two arrays are built in the same order so that setLines pairs a1 with l1, and so on;
    // setLines reads six of each.
    const int attrs[] = {a1, a2, a3, a4, a5, a6};
    const char* const texts[] = {l1, l2, l3, l4, l5, l6};
    return setLines(&Module::header, attrs, texts);
}

int SetFooter(int a1, const char* l1, int a2, const char* l2, int a3, const char* l3, int a4,
              const char* l4) {
    const int attrs[] = {a1, a2, a3, a4};
    const char* const texts[] = {l1, l2, l3, l4};
    return setLines(&Module::footer, attrs, texts);
}

int SetFooter2(int a1, const char* l1, int a2, const char* l2) {
    const int attrs[] = {a1, a2};
    const char* const texts[] = {l1, l2};
    return setLines(&Module::footer2, attrs, texts);
}

int EnableFooter(int enabled) {
    return setFlag(&Module::footerOn, enabled);
}
int EnableFooter2(int enabled) {
    return setFlag(&Module::footer2On, enabled);
}

// ---- tax and currency tables, clock ----------------------------------------------------

int SetVAT(int index, double rateValue) {
    // Range is checked before the transaction, so a bad index costs no file access.
    if (index < 0 || index >= kTaxes)
        return E_RANGE;
    int64_t hundredths = 0;
    // The rate is kept in hundredths: 21.5 becomes 2150. The cap of 9999 makes 99.99 the highest
    // rate, and 100 gives E_VALUE.
    if (int rc = toNonNegative(rateValue, 100, 9999, hundredths))
        return rc;
    return run(S_LAYOUT, [&](Ctx& c) {
        if (int rc = noDocument(c))
            return rc;
        // Setting the same rate again is allowed even after turnover; only a different value is
        // refused.
        if (c.m.tax[index] != hundredths && shiftHasTurnover(c.m))
            return int(E_SHIFT);
        c.m.tax[index] = hundredths;
        return int(OK);
    });
}

int SetCurrency(int index, const char* name, double rateValue) {
    if (index < 0 || index >= kCurrencies)
        return E_RANGE;
    if (int rc = checkText(name, kNameMax))
        return rc;
    int64_t micro = 0;
    // Rates are kept in millionths: 1.5 becomes 1500000. The cap allows rates up to 1000000.
    if (int rc = toNonNegative(rateValue, 1000000, 1000000000000, micro))
        return rc;
    // Currency 1 is the home currency at rate 1; others are defined by a name and a rate,
    // or cleared with an empty name and rate 0.
    bool cleared = name[0] == '\0' && micro == 0;
    // Index 0 must keep exactly rate 1.000000 and a name, so it can never be cleared.
    if (index == 0 && (micro != 1000000 || name[0] == '\0'))
        return E_VALUE;
    // For the other indexes, name and rate come together or not at all: "EUR" with rate 0 is
    // refused, and an empty name with rate 2 is refused.
    if (!cleared && (micro == 0 || name[0] == '\0'))
        return E_VALUE;
    return run(S_LAYOUT, [&](Ctx& c) {
        if (int rc = noDocument(c))
            return rc;
        // After turnover a currency may still be renamed; only a change of rate is refused.
        if (shiftHasTurnover(c.m) && c.m.currency[index].rateMicro != micro)
            return int(E_SHIFT);
        // Clearing is refused while that currency's drawer amount is anything but zero.
        if (cleared && c.m.drawer[index] != 0)
            return int(E_DRAWER);
        c.m.currency[index] = {name, micro};
        return int(OK);
    });
}

int SetDate(const char* yyyymmdd) {
    int y, mo, d;
    if (!yyyymmdd)
        return E_NULL;
    if (!parseDate(yyyymmdd, y, mo, d))
        return E_DATE;
    return run(S_IDENTITY, [&](Ctx& c) {
        if (int rc = noDocument(c))
            return rc;
        // Both are compared as texts. For eight-digit yyyymmdd, that ordering is date order, so an
        // earlier date is refused.
        if (std::string(yyyymmdd) < c.store.lastRecordDate())
            return int(E_DATE_ORDER);
        int64_t now = moduleNow(c.m);
        // The double modulo keeps the time of day within 0..86399 even for a negative now. For
        // example, -10 gives 86390.
        int64_t secondsOfDay = ((now % 86400) + 86400) % 86400;
        // Only the day moves: the new moment is midnight of the given date plus the current time
        // of day.
        setClock(c.m, daysFromCivil(y, mo, d) * 86400 + secondsOfDay);
        return int(OK);
    });
}

int SetTime(const char* hhmm) {
    int h, mi;
    if (!hhmm)
        return E_NULL;
    if (!parseTime(hhmm, h, mi))
        return E_DATE;
    return run(S_IDENTITY, [&](Ctx& c) {
        if (int rc = noDocument(c))
            return rc;
        int64_t now = moduleNow(c.m);
        // day is midnight of the current module day. Seconds are dropped: with now 90061, day is
        // 86400, and "1230" sets 86400+45000=131400.
        int64_t day = now - (((now % 86400) + 86400) % 86400);
        setClock(c.m, day + h * 3600 + mi * 60);
        return int(OK);
    });
}

// ---- printer ---------------------------------------------------------------------------

int SetPrinterTypeEx2(int printerType, int codePage, int imageEnabled, int imageNumber, int largeImage) {
    // Types 5 to 8 are refused like out-of-range ones, so 0-4 and 9-11 are accepted.
    bool reserved = printerType >= 5 && printerType <= 8;
    if (printerType < 0 || printerType > 11 || reserved || codePage < 0 || codePage > 1 || imageEnabled < 0 ||
        imageEnabled > 1 || imageNumber < 1 || imageNumber > 16 || largeImage < 0 || largeImage > 1)
        return E_RANGE;
    // Only this printer setting waits for the open document to end; compression and impulses below
    // change at any time.
    return run(S_DEVICE, [&](Ctx& c) {
        if (int rc = noDocument(c))
            return rc;
        c.m.printerType = printerType;
        c.m.codePage = codePage;
        c.m.imageOn = imageEnabled;
        c.m.imageNumber = imageNumber;
        c.m.largeImage = largeImage;
        return int(OK);
    });
}

int SetCompressionMode(int mode) {
    if (mode < 0 || mode > 100)
        return E_RANGE;
    return run(S_DEVICE, [&](Ctx& c) {
        c.m.compression = mode;
        return int(OK);
    });
}

int SetTillImpuls(int first, int second) {
    if (first < 0 || first > 255 || second < 0 || second > 255)
        return E_RANGE;
    return run(S_DEVICE, [&](Ctx& c) {
        c.m.impulse1 = first;
        c.m.impulse2 = second;
        return int(OK);
    });
}

// ---- departments, credits, goods return, reset -----------------------------------------

int SetDepartName(int index, const char* name) {
    if (index < 0 || index >= kDepartments)
        return E_RANGE;
    if (int rc = checkText(name, kNameMax))
        return rc;
    return run(S_LAYOUT, [&](Ctx& c) {
        if (int rc = noDocument(c))
            return rc;
        c.m.dept[index].name = name;
        return int(OK);
    });
}

int SetCredit(int index, const char* name) {
    if (index < 0 || index >= kCredits)
        return E_RANGE;
    if (int rc = checkText(name, kNameMax))
        return rc;
    return run(S_LAYOUT, [&](Ctx& c) {
        if (int rc = noDocument(c))
            return rc;
        c.m.credit[index].name = name;
        return int(OK);
    });
}

int AllowGoodsReturn(const char* unitNumber) {
    if (!unitNumber)
        return E_NULL;
    if (strnlen(unitNumber, kNumberMax + 1) > kNumberMax)
        return E_UNIT;
    return run(S_LAYOUT, [&](Ctx& c) {
        // An empty text turns goods return off. Otherwise the text must equal the module's own
        // unit number, or E_UNIT leaves the flag unchanged.
        if (unitNumber[0] == '\0')
            c.m.goodsReturn = 0;
        else if (c.m.unitNumber == unitNumber)
            c.m.goodsReturn = 1;
        else
            return int(E_UNIT);
        return int(OK);
    });
}

// Cancels the open document, if any. Fiscal memory, counters and totals are never touched.
int ResetFiscal() {
    // The sections cover what cancelDocument clears. With no document open it prints nothing but
    // still clears items and adjustments. With a null cause no cause line is printed.
    return run(S_DOC | S_ITEMS, [](Ctx& c) {
        cancelDocument(c.m, c.paper, nullptr);
        return int(OK);
    });
}

// ---- clerk and customer display --------------------------------------------------------

int SetClerk(int attribute, const char* name) {
    // Attribute 28 is refused here as well, like header lines.
    if (!validAttr(attribute))
        return E_RANGE;
    if (int rc = checkText(name, kNameMax))
        return rc;
    return run(S_LAYOUT, [&](Ctx& c) {
        if (int rc = noDocument(c))
            return rc;
        c.m.clerkAttr = attribute;
        c.m.clerk = name;
        return int(OK);
    });
}

int CustomerDisplay(int mode, const char* line1, const char* line2) {
    // Only mode 0 is accepted.
    if (mode != 0)
        return E_RANGE;
    if (int rc = checkText(line1, kDisplayMax))
        return rc;
    if (int rc = checkText(line2, kDisplayMax))
        return rc;
    return run(S_DEVICE, [&](Ctx& c) {
        c.m.display1 = line1;
        c.m.display2 = line2;
        return int(OK);
    });
}

int SetDispParam(int codeIndex, int typeIndex) {
    if (codeIndex < 0 || codeIndex > 1 || typeIndex < 0 || typeIndex > 1)
        return E_RANGE;
    return run(S_DEVICE, [&](Ctx& c) {
        c.m.dispCode = codeIndex;
        c.m.dispType = typeIndex;
        return int(OK);
    });
}

int SetDispTime() {
    return run(S_DEVICE, [](Ctx& c) {
        int64_t now = moduleNow(c.m);
        std::string d = dateText(now), t = timeText(now);
        c.m.display1 = d.substr(6, 2) + "." + d.substr(4, 2) + "." + d.substr(0, 4);
        c.m.display2 = t.substr(0, 2) + ":" + t.substr(2, 2);
        return int(OK);
    });
}

// ---- receipt options -------------------------------------------------------------------

int SetLineFR(int lineWidth) {
    // Width stays within 24..64 characters. Paper wraps and pads every line to this width.
    if (lineWidth < 24 || lineWidth > 64)
        return E_RANGE;
    return run(S_LAYOUT, [&](Ctx& c) {
        if (int rc = noDocument(c))
            return rc;
        c.m.lineWidth = lineWidth;
        return int(OK);
    });
}

int SetEnableFR(int enabled) {
    return setFlag(&Module::frOn, enabled);
}

int SetVoidName(int nameCode) {
    // Codes 0-2 set the void name and codes 10-11 set the surcharge name; 3 to 9 are refused.
    if (!(nameCode >= 0 && nameCode <= 2) && nameCode != 10 && nameCode != 11)
        return E_RANGE;
    return run(S_LAYOUT, [&](Ctx& c) {
        if (nameCode < 10)
            c.m.voidName = nameCode;
        else
            c.m.surchargeName = nameCode;
        return int(OK);
    });
}

int SetPrintVal(int row, bool print, const char* rateText, const char* firstDay, const char* lastDay) {
    if (row < 1 || row > 3)
        return E_RANGE;
    if (int rc = checkText(rateText, kRateTextMax))
        return rc;
    if (!firstDay || !lastDay)
        return E_NULL;
    int y, mo, d;
    // Both dates are parsed into the same variables, since only their validity matters here.
    if (!parseDate(firstDay, y, mo, d) || !parseDate(lastDay, y, mo, d))
        return E_DATE;
    // strcmp on two valid eight-digit dates orders them by date. Equal first and last days are
    // allowed.
    if (std::strcmp(firstDay, lastDay) > 0)
        return E_DATE_ORDER;
    if (rateText[0] != '\0' && !decimalText(rateText))
        return E_VALUE;
    // An empty rate is allowed only when the row is not printed. "0.0" passes decimalText but is
    // refused for a printed row.
    if (print && (rateText[0] == '\0' || std::strtod(rateText, nullptr) <= 0))
        return E_VALUE;
    return run(S_LAYOUT, [&](Ctx& c) {
        // Rows 1..3 are stored at indexes 0..2.
        c.m.printRow[size_t(row - 1)] = {print ? 1 : 0, rateText, firstDay, lastDay};
        return int(OK);
    });
}

// Takes no checks and may change during an open document.
int SetConvertType(bool indirect) {
    return run(S_LAYOUT, [&](Ctx& c) {
        c.m.convertIndirect = indirect ? 1 : 0;
        return int(OK);
    });
}

// ---- service ---------------------------------------------------------------------------

int Fiscalization(const char* yyyymmdd) {
    int y, mo, d;
    if (!yyyymmdd)
        return E_NULL;
    if (!parseDate(yyyymmdd, y, mo, d))
        return E_DATE;
    return run(S_IDENTITY, [&](Ctx& c) {
        // The order of checks decides the answer: an already-fiscal module gets E_FISCAL even with
        // a document open.
        if (c.m.fiscal())
            return int(E_FISCAL);
        if (int rc = noDocument(c))
            return rc;
        if (shiftHasTurnover(c.m))
            return int(E_SHIFT);
        std::string date = yyyymmdd;
        // The date may be neither before the last record date nor after the module's today; both
        // ends are allowed.
        if (date < c.store.lastRecordDate() || date > today(c.m))
            return int(E_DATE_ORDER);
        c.m.fiscalDate = date;
        printHeader(c, "FISCALIZATION");
        c.paper.pair("Fiscal from", date.substr(6, 2) + "." + date.substr(4, 2) + "." + date.substr(0, 4));
        c.paper.pair("Chassis", c.m.chassis);
        c.paper.pair("Id", c.m.id);
        // The fiscalization printout goes to the journal only when this transaction commits.
        printFooters(c);
        return int(OK);
    });
}

// An empty number is refused, and neither number can change once the module is fiscal.
static int setServiceNumber(std::string Module::*field, const char* number) {
    if (int rc = checkText(number, kNumberMax, false))
        return rc;
    return run(S_IDENTITY, [&](Ctx& c) {
        if (c.m.fiscal())
            return int(E_FISCAL);
        c.m.*field = number;
        return int(OK);
    });
}

int SetShassi(const char* number) {
    return setServiceNumber(&Module::chassis, number);
}
int SetId(const char* number) {
    return setServiceNumber(&Module::id, number);
}

int WriteData(int blockIndex, const unsigned char* data32) {
    if (blockIndex < 0 || blockIndex >= kBlocks)
        return E_RANGE;
    if (!data32)
        return E_NULL;
    return run(S_BLOCKS, [&](Ctx& c) {
        // Exactly 32 bytes are copied, zero bytes included, so data32 must point to at least 32
        // readable bytes.
        c.m.block[size_t(blockIndex)].assign(reinterpret_cast<const char*>(data32), 32);
        return int(OK);
    });
}

// ---- fuel tables -----------------------------------------------------------------------

// An empty name removes the fuel, unless a tank still holds it.
int SetFuel(int fuel, const char* name, int decimals, int tax, const char* unit) {
    if (fuel < 0 || fuel >= kFuels)
        return E_RANGE;
    if (int rc = checkText(name, kFuelNameMax))
        return rc;
    if (int rc = checkText(unit, kUnitMax))
        return rc;
    bool removing = name[0] == '\0';
    // When removing, decimals and tax are not checked, since the fuel is reset anyway.
    if (!removing && (decimals < 0 || decimals > 3 || tax < 0 || tax >= kTaxes))
        return E_RANGE;
    return run(S_FUEL, [&](Ctx& c) {
        if (int rc = noDocument(c))
            return rc;
        Fuel& f = c.m.fuel[size_t(fuel)];
        if (removing) {
            // Only tanks with a name count: a tank taken out of use does not keep its fuel from
            // being removed.
            for (const Tank& t : c.m.tank)
                if (!t.name.empty() && t.fuel == fuel)
                    return int(E_IN_USE);
            // Resetting to a default Fuel also drops the fuel's price.
            f = Fuel{};
            return int(OK);
        }
        f.name = name;
        f.unit = unit;
        f.decimals = decimals;
        f.tax = tax;
        return int(OK);
    });
}

int SetFuelPrice(int fuel, double price) {
    if (fuel < 0 || fuel >= kFuels)
        return E_RANGE;
    int64_t cents = 0;
    // The price is kept in cents, from 0.01 up to 999999.99; 0 is refused.
    if (int rc = toPositive(price, 100, 99999999, cents))
        return rc;
    return run(S_FUEL, [&](Ctx& c) {
        // An absent fuel is answered before an open document.
        if (c.m.fuel[size_t(fuel)].name.empty())
            return int(E_FUEL_ABSENT);
        if (int rc = noDocument(c))
            return rc;
        c.m.fuel[size_t(fuel)].price = cents;
        return int(OK);
    });
}

// An empty name takes the tank out of use; its figures are kept.
int SetFuelTank(int tank, const char* name, int fuel, double minLevel, double maxLevel) {
    if (tank < 0 || tank >= kTanks || fuel < 0 || fuel >= kFuels)
        return E_RANGE;
    if (int rc = checkText(name, kFuelNameMax))
        return rc;
    int64_t lo = 0, hi = 0;
    // Levels are kept in thousandths; 2.5 becomes 2500. Equal minimum and maximum are allowed.
    if (int rc = toNonNegative(minLevel, 1000, kQtyMax * 1000, lo))
        return rc;
    if (int rc = toNonNegative(maxLevel, 1000, kQtyMax * 1000, hi))
        return rc;
    if (lo > hi)
        return E_VALUE;
    return run(S_TANKS, [&](Ctx& c) {
        // A fuel that exists is needed only for a named tank. Taking a tank out of use still
        // stores the given fuel index.
        if (name[0] != '\0' && c.m.fuel[size_t(fuel)].name.empty())
            return int(E_FUEL_ABSENT);
        if (int rc = noDocument(c))
            return rc;
        Tank& t = c.m.tank[size_t(tank)];
        // Only name, fuel and levels are written; the tank's other figures stay as they were.
        t.name = name;
        t.fuel = fuel;
        t.min = lo;
        t.max = hi;
        return int(OK);
    });
}

int SetFuelPump(int pump, int dec, int n0, int n1, int n2, int n3, int n4, int n5, int n6, int n7) {
    const int nozzles[kNozzles] = {n0, n1, n2, n3, n4, n5, n6, n7};
    if (pump < 0 || pump >= kPumps || dec < 0 || dec > 3)
        return E_RANGE;
    // Each nozzle must be -1 or a tank index in 0..kTanks-1. Whether that tank has a name is not
    // checked.
    for (int n : nozzles)
        if (n < -1 || n >= kTanks)
            return E_RANGE;
    return run(S_TANKS, [&](Ctx& c) {
        if (int rc = noDocument(c))
            return rc;
        Pump& p = c.m.pump[size_t(pump)];
        p.dec = dec;
        for (int i = 0; i < kNozzles; ++i)
            p.nozzle[size_t(i)] = nozzles[i];
        return int(OK);
    });
}

} // namespace tc
