// The "About" page: logo, product and version, the maker's notice and contacts, and the web link.

#include "FormMain.h"
#include "Logo.h"
#include "app/Version.h"

#include "framework/Widgets.h"

#include <QLabel>

// Lays the About page out at fixed pixel positions, with every text label at x=24. The page and
// the web label (Label250) both get this window as their event filter. Mouse tracking is turned on
// so that eventFilter receives moves even with no button held. A move over the page sets the arrow
// cursor and a move over the link sets the hand.
void TFormMain::BuildAboutPage() {
    QWidget* page = TabSheet16;
    page->setMouseTracking(true);
    page->installEventFilter(this);

    // PrepareAccess finds the logo by the object name "ImageLogo" and gives it an accessible name
    // and description.
    QLabel* logo = ui::LabelIn(page, {}, QRect(24, 24, LogoWidth, LogoHeight), QStringLiteral("ImageLogo"));
    logo->setPixmap(LogoPixmap());

    const int x = 24;
    QLabel* product = ui::LabelIn(page,
                                  QStringLiteral("Tillmate - service console for the Quenta fiscal modules "
                                                 "QuentaE and Fuel-QuentaE"),
                                  QRect(x, 132, 600, 18), QStringLiteral("LabelProduct"));
    // The bold font starts from the label's own font, so the application's family and pixel size
    // are kept.
    QFont bold = product->font();
    bold.setBold(true);
    product->setFont(bold);
    ui::LabelIn(page, QStringLiteral("Product version " TILLMATE_VERSION), QRect(x, 156, 400, 16),
                QStringLiteral("LabelVersion"));
    ui::LabelIn(page,
                QStringLiteral("Copyright (c) 2013-2026 Dravik Engineering SIA. All rights reserved.\n"
                               "For the service personnel of authorised Quenta dealers only."),
                QRect(x, 184, 700, 30), QStringLiteral("LabelNotice"));
    ui::LabelIn(page, QStringLiteral("Dravik Engineering SIA, Krasta iela 52, Riga, LV-1003, Latvia"),
                QRect(x, 220, 700, 16), QStringLiteral("LabelAddress"));
    ui::LabelIn(page, QStringLiteral("Tel.: +371 6700 4120"), QRect(x, 240, 400, 16),
                QStringLiteral("LabelPhone"));
    ui::LabelIn(page, QStringLiteral("E-mail: support@tillmate.example"), QRect(x, 260, 400, 16),
                QStringLiteral("LabelEmail"));

    // Label250 is stored because eventFilter compares the watched object against it, and
    // PrepareAccess turns it into a keyboard link that calls Label250Click.
    Label250 = ui::LabelIn(page, QStringLiteral("WWW: ") + WebAddress, QRect(x, 282, 300, 16),
                           QStringLiteral("Label250"));
    QFont link(QStringLiteral("MS Sans Serif"));
    link.setPixelSize(12);
    link.setUnderline(true);
    Label250->setFont(link);
    Label250->setStyleSheet(QStringLiteral("color: #0000ff;"));
    Label250->setMouseTracking(true);
    Label250->installEventFilter(this);
}
