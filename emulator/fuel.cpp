// fuel.cpp - fuel sales through pumps and nozzles, replenishment and overfilling.
// A fuel item moves the tank figures and the pump totalizers when its receipt closes.
#include <cmath>

#include "api.h"
#include "documents.h"

namespace tc {

namespace {

// The tank and fuel behind a pump's nozzle.
int nozzleFuel(const Module& m, int pump, int nozzle, int& tank, int& fuel) {
    // The range check comes before any indexing. A nozzle entry below zero (Pump's constructor
    // fills every nozzle with -1) counts as not connected, and so does a tank whose name is empty.
    // The tank out parameter is written even when E_NOZZLE follows.
    if (pump < 0 || pump >= kPumps || nozzle < 0 || nozzle >= kNozzles)
        return E_RANGE;
    tank = m.pump[size_t(pump)].nozzle[size_t(nozzle)];
    if (tank < 0 || m.tank[size_t(tank)].name.empty())
        return E_NOZZLE;
    fuel = m.tank[size_t(tank)].fuel;
    // A fuel exists only while its name is non-empty, so a connected tank can still point at an
    // absent fuel. fuel is written before that check.
    return m.fuel[size_t(fuel)].name.empty() ? E_FUEL_ABSENT : OK;
}

// A quantity in thousandths, with no more decimals than the fuel allows.
int fuelQuantity(const Fuel& f, double quantity, int64_t& q) {
    // toPositive scales the quantity by 1000 into thousandths and bounds it by kQtyMax. Its result
    // code is passed back unchanged.
    if (int rc = toPositive(quantity, 1000, kQtyMax, q))
        return rc;
    // step is the smallest number of thousandths the fuel's decimals allow. With decimals 2, step
    // is 10: 1.23 (1230) passes, but 1.234 (1234 % 10 = 4) gives E_VALUE. Decimals 0 needs whole
    // units, and 3 or more accepts any thousandth.
    int64_t step = f.decimals >= 3 ? 1 : f.decimals == 2 ? 10 : f.decimals == 1 ? 100 : 1000;
    return q % step == 0 ? OK : E_VALUE;
}

// These are the arguments shared by every fuel entry point. A plain sale passes 0 for both kind
// and discount.
struct FuelArgs {
    int pump, nozzle;
    double quantity, sum;
    int kind;
    double discount;
};

// Adds a fuel sale (or, with isVoid, the void of one sold in this receipt) to the open receipt.
int fuelItem(Ctx& c, const FuelArgs& a, bool isVoid) {
    // A fuel item needs an open fiscal receipt that has not yet taken a receipt-level adjustment.
    if (c.m.doc != D_FISCAL)
        return E_NO_RECEIPT;
    if (c.m.receiptAdjusted)
        return E_ADJUSTED;
    int tank = 0, fuel = 0;
    if (int rc = nozzleFuel(c.m, a.pump, a.nozzle, tank, fuel))
        return rc;
    const Fuel& f = c.m.fuel[size_t(fuel)];
    Item it;
    it.kind = isVoid ? I_FUEL_VOID : I_FUEL;
    it.name = f.name;
    it.unit = f.unit;
    it.tax = f.tax;
    it.pump = a.pump;
    it.nozzle = a.nozzle;
    it.tank = tank;
    if (int rc = fuelQuantity(f, a.quantity, it.qty))
        return rc;
    // The sum comes from the dispenser; the unit price printed is the one programmed.
    if (int rc = toPositive(a.sum, 100, kMoneyMax, it.amount))
        return rc;
    it.price = f.price;
    // kind is checked only after quantity and sum, so a bad quantity is reported first. kind 0 is
    // accepted only with a zero discount, and a NaN discount is refused outright.
    if (a.kind < 0 || a.kind > 3)
        return E_RANGE;
    if (std::isnan(a.discount) || (a.kind == 0 && a.discount != 0))
        return E_VALUE;
    // computeAdjustment works from the item built so far, so amount and price must already be set
    // here. adjusted = 1 makes DiscountAdditionForFuelItem refuse a second adjustment.
    if (a.discount != 0) {
        if (int rc = computeAdjustment(it, a.kind, a.discount, it.adj))
            return rc;
        it.adjusted = 1;
    }
    // The void walks every item in the receipt with the same pump and nozzle: sales add their
    // quantity and voids subtract it. For example, 10.000 sold and 4.000 voided leaves 6000
    // thousandths, so a void of 7.000 gives E_NO_MATCH.
    if (isVoid) {
        int64_t left = 0;
        for (const Item& s : c.m.items)
            if (s.pump == a.pump && s.nozzle == a.nozzle)
                left += s.kind == I_FUEL ? s.qty : s.kind == I_FUEL_VOID ? -s.qty : 0;
        if (left < it.qty)
            return E_NO_MATCH;
        // Amount and adjustment turn negative so that the receipt total drops. qty stays positive,
        // which the matching loop above relies on.
        it.amount = -it.amount;
        it.adj = -it.adj;
    }
    // Nothing is printed until addItem succeeds, so a refused item leaves no paper.
    if (int rc = addItem(c, it))
        return rc;
    if (isVoid)
        c.paper.line("Void");
    c.paper.line(f.name + "  pump " + std::to_string(a.pump) + " nozzle " + std::to_string(a.nozzle));
    // The left side shows quantity times the programmed price, while the right side shows the
    // dispenser's sum, so the two need not agree. The tax letter is indexed by it.tax, so 0 prints
    // 'A'.
    c.paper.pair("  " + qty(it.qty) + " " + f.unit + " x " + money(f.price),
                 money(it.amount) + " " + "ABCD"[it.tax]);
    if (it.adj)
        printAdjustment(c, it.adj, "");
    return OK;
}

// What an automat sale changes: a whole receipt, opened and closed, with a fuel item.
constexpr unsigned kAutomatSale = S_DOC | S_ITEMS | S_SHIFT | S_LAST | S_TANKS;

// An automat sale is a whole receipt: the item, paid in full by one payment kind.
// Pay codes: 0..3 cash in currency 1..4, 10..17 credit 1..8.
int automatSale(Ctx& c, const FuelArgs& a, int payCode, const std::vector<std::string>& customer) {
    // The pay code is checked before the receipt opens, so a bad code opens no document.
    if (!((payCode >= 0 && payCode <= 3) || (payCode >= 10 && payCode <= 17)))
        return E_RANGE;
    if (int rc = beginReceipt(c))
        return rc;
    if (int rc = fuelItem(c, a, false))
        return rc;
    // Customer lines print after the item and before the payment. Empty strings are skipped.
    for (const std::string& line : customer)
        if (!line.empty())
            c.paper.line(line);
    // pay has 12 slots: slot 0 is cash in currency 1, slots 1..8 are credits 1..8, and slots 9..11
    // are cash in currencies 2..4. Pay code 12 goes to slot 3 and pay code 2 goes to slot 10.
    // Amounts are passed in whole units, hence the division by 100.
    double pay[12] = {};
    int64_t total = c.m.receiptTotal();
    if (payCode >= 10) {
        pay[1 + payCode - 10] = double(total) / 100;
    } else {
        const Currency& cur = c.m.currency[size_t(payCode)];
        if (cur.name.empty() || cur.rateMicro <= 0)
            return E_CURRENCY;
        // Enough foreign cash to cover the total; any rounding comes back as change.
        int64_t cents = (__int128(total) * 1000000 + cur.rateMicro - 1) / cur.rateMicro;
        pay[payCode == 0 ? 0 : 8 + payCode] = double(cents) / 100;
    }
    return closeReceipt(c, pay, false);
}

} // namespace

int PrRecItemFuel(int pump, int nozzle, double quantity, double sum) {
    // A plain sale declares only the items section, since it adds one item to a receipt that is
    // already open.
    return run(S_ITEMS, [&](Ctx& c) { return fuelItem(c, {pump, nozzle, quantity, sum, 0, 0}, false); });
}

int PrRecItemFuelVoid(int pump, int nozzle, double quantity, double sum, int kind, double discount) {
    return run(S_ITEMS, [&](Ctx& c) {
        return fuelItem(c, {pump, nozzle, quantity, sum, kind, discount}, true);
    });
}

int PrRecItemFuelAutomat(int pump, int nozzle, double quantity, double sum, int kind, double discount,
                         int payCode) {
    // A whole receipt is opened, filled and closed inside one run, so all the sections it touches
    // are declared together. No customer lines are passed.
    return run(kAutomatSale, [&](Ctx& c) {
        return automatSale(c, {pump, nozzle, quantity, sum, kind, discount}, payCode, {});
    });
}

int PrRecItemFuelAutomatEx(int pump, int nozzle, double quantity, double sum, int kind, double discount,
                           int payCode, int subclient, int checkNumber, const char* yyyymmdd,
                           const char* hhmm, const char* name, const char* address, const char* registration,
                           const char* remark) {
    // Every argument is validated before run is called, so a rejected call never reaches the
    // module state.
    if (subclient < 0 || checkNumber < 0)
        return E_RANGE;
    for (const char* t : {name, address, registration, remark})
        if (int rc = checkText(t, kCustomerTextMax))
            return rc;
    int y, mo, d, h, mi;
    // Date and time are required, unlike the four texts above.
    if (!yyyymmdd || !hhmm)
        return E_NULL;
    if (!parseDate(yyyymmdd, y, mo, d) || !parseTime(hhmm, h, mi))
        return E_DATE;
    // The stamp prints exactly as the caller gave it; the parsed numbers serve only to validate
    // it.
    std::string when = std::string(yyyymmdd) + " " + hhmm;
    // An empty name, address, registration or remark becomes an empty line, which automatSale
    // skips. The first two lines are never empty.
    std::vector<std::string> customer = {"Client " + std::to_string(subclient) + "  check " +
                                             std::to_string(checkNumber),
                                         when,
                                         name,
                                         address,
                                         registration,
                                         remark};
    return run(kAutomatSale, [&](Ctx& c) {
        return automatSale(c, {pump, nozzle, quantity, sum, kind, discount}, payCode, customer);
    });
}

// Adjusts the last fuel item; mode 1 prints the comment before the adjustment, 2 after it.
int DiscountAdditionForFuelItem(int kind, double discount, const char* comment, int mode) {
    if (int rc = checkText(comment, kCustomerTextMax))
        return rc;
    // Unlike the void path, kind 0 (no adjustment) is not accepted here.
    if (kind < 1 || kind > 3 || mode < 1 || mode > 2)
        return E_RANGE;
    return run(S_ITEMS, [&](Ctx& c) {
        if (c.m.doc != D_FISCAL)
            return int(E_NO_RECEIPT);
        // Only the last item can be adjusted, and only when it is a fuel sale: a fuel void or a
        // goods item gives E_NO_ITEM.
        if (c.m.items.empty() || c.m.items.back().kind != I_FUEL)
            return int(E_NO_ITEM);
        if (c.m.receiptAdjusted)
            return int(E_ADJUSTED);
        Item& last = c.m.items.back();
        if (last.adjusted)
            return int(E_ADJUSTED);
        int64_t adj = 0;
        if (int rc = computeAdjustment(last, kind, discount, adj))
            return rc;
        // The item is not yet adjusted, so its adj is still zero and receiptTotal does not include
        // it. Adding the new adjustment tests the cap before anything is written.
        if (c.m.receiptTotal() + adj > kMoneyMax)
            return int(E_OVERFLOW);
        last.adj = adj;
        last.adjusted = 1;
        // mode decides whether the comment prints before or after the adjustment line. An empty
        // comment prints nothing in either mode.
        if (mode == 1 && comment[0])
            c.paper.line(comment);
        printAdjustment(c, adj, "");
        if (mode == 2 && comment[0])
            c.paper.line(comment);
        return int(OK);
    });
}

int AddFuel(int tank, double quantity) {
    if (tank < 0 || tank >= kTanks)
        return E_RANGE;
    int64_t q = 0;
    // The replenishment limit is 1000 times the per-item quantity limit.
    if (int rc = toPositive(quantity, 1000, kQtyMax * 1000, q))
        return rc;
    return run(S_TANKS, [&](Ctx& c) {
        Tank& t = c.m.tank[size_t(tank)];
        if (t.name.empty())
            return int(E_NOZZLE);
        if (c.m.fuel[size_t(t.fuel)].name.empty())
            return int(E_FUEL_ABSENT);
        if (c.m.doc == D_FISCAL)
            return int(E_DOC_OPEN);
        // A max of 0 means the tank has no capacity limit.
        if (t.max > 0 && t.stock() + q > t.max)
            return int(E_CAPACITY);
        // replenish is capped before q is added, and q is at most kQtyMax × 1000. The sum
        // therefore stays far inside int64.
        if (t.replenish > kQtyMax * 1000000)
            return int(E_OVERFLOW);
        t.replenish += q;
        c.paper.center("REPLENISHMENT");
        c.paper.pair(t.name + " " + c.m.fuel[size_t(t.fuel)].name, qty(q));
        c.paper.pair("Stock", qty(t.stock()));
        c.paper.line("");
        return int(OK);
    });
}

// Fuel that a nozzle delivered beyond the sale: it leaves the tank and moves the totalizer.
int FuelOverfilling(int pump, int nozzle, double quantity) {
    int64_t q = 0;
    if (int rc = toPositive(quantity, 1000, kQtyMax, q))
        return rc;
    return run(S_TANKS, [&](Ctx& c) {
        int tank = 0, fuel = 0;
        // Pump and nozzle are checked before the open-document test, so a bad nozzle reports its
        // own error even while a receipt is open.
        if (int rc = nozzleFuel(c.m, pump, nozzle, tank, fuel))
            return rc;
        if (c.m.doc == D_FISCAL)
            return int(E_DOC_OPEN);
        Tank& t = c.m.tank[size_t(tank)];
        if (t.overflow > kQtyMax * 1000000)
            return int(E_OVERFLOW);
        t.overflow += q;
        int64_t& total = c.m.pump[size_t(pump)].totalQty[size_t(nozzle)];
        // Only the quantity totalizer moves; totalSum is left as it was. The counter wraps around:
        // 99,999,999,999 + 5 gives 4 after the modulo.
        total = (total + q) % kTotalizerWrap;
        c.paper.center("OVERFILLING");
        c.paper.pair("Pump " + std::to_string(pump) + " nozzle " + std::to_string(nozzle), qty(q));
        c.paper.line("");
        return int(OK);
    });
}

} // namespace tc
