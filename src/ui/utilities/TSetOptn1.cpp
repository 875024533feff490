/*
 * Builds the options window as four tabs, Styles, Options, Colors and Backup, over an OptionsRules
 * object and the SetOptions held by reference. Controls either write straight into SetOptions or
 * call the rules, mostly through perform, whose bool result decides whether any follow-up runs.
 * While showOptions, showColours and onShown push stored values into the controls, m_filling is
 * set so the change handlers do not write them straight back. OK on the Backup tab runs a backup
 * or restore; on the other tabs it asks the rules to save that tab and closes on success. onShown
 * places the window, picks its tab and refreshes every control; onClosing stops the network
 * exchange and clears the pairing secret.
 */
#include "ui/utilities/TSetOptn1.h"

#include "core/utilities/DatabaseCopies.h"
#include "ui/shell/TProgressRunner.h"

#include "core/shell/AppState.h"
#include "core/utilities/ExchangeEndpoint.h"
#include "core/utilities/SetOptions.h"
#include "core/utilities/StyleFile.h"
#include "ui/shell/MainWindowHost.h"
#include "ui/shell/ScreenPlacement.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tb {

using Tab = OptionsRules::Tab;

// Passed to TSecondaryWindow: a 560 by 770 window with a top offset of -40.
const WindowLook TSetOptn1::kLook{.title = QStringLiteral("Set Options"),
                                  .caption = QStringLiteral("Tallybrook Options"),
                                  .helpPage = QStringLiteral("setting_program_options.htm"),
                                  .size = {560, 770},
                                  .topOffset = -40};

namespace {

// A null name leaves the label's object name unset; text is read as UTF-8, names as Latin-1.
QLabel* label(const char* text, const char* name = nullptr) {
    auto* l = new QLabel(QString::fromUtf8(text));
    if (name) l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    return l;
}

QCheckBox* checkBox(const char* text, const char* name, const char* hint = nullptr) {
    auto* c = new QCheckBox(QString::fromUtf8(text));
    c->setObjectName(QString::fromLatin1(name));
    if (hint) c->setToolTip(QString::fromUtf8(hint));
    return c;
}

QLineEdit* lineEdit(const char* name, const char* hint = nullptr) {
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    if (hint) e->setToolTip(QString::fromUtf8(hint));
    return e;
}

// 40 by 16 pixels, matching the colour buttons' icon size. fromRgba keeps the alpha, and the
// border is drawn to width-1 and height-1 so its one-pixel outline stays inside the pixmap.
QIcon swatch(quint32 argb) {
    QPixmap p(40, 16);
    p.fill(QColor::fromRgba(argb));
    QPainter painter(&p);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, p.width() - 1, p.height() - 1);
    return QIcon(p);
}

}  // namespace

// The tabs must be added in the order of the Tab values, since choose and activeTab turn a Tab
// into a tab index and back with a plain cast.
TSetOptn1::TSetOptn1(AppState& state, MainWindowHost& host, SetOptions& options, QWidget* parent)
    : TSecondaryWindow(state, host, nullptr, kLook, parent), m_options(options), m_rules(state, asker(), options) {
    setObjectName(QStringLiteral("SetOptn1"));
    tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("PageControl1"));
    tabs->addTab(buildStyles(), OptionsRules::tabName(Tab::Styles));
    tabs->addTab(buildOptions(), OptionsRules::tabName(Tab::Options));
    tabs->addTab(buildColors(), OptionsRules::tabName(Tab::Colors));
    tabs->addTab(buildBackup(), OptionsRules::tabName(Tab::Backup));
    auto* column = new QVBoxLayout(this);
    column->addWidget(tabs, 1);
    column->addWidget(makeStatusText());
    column->addLayout(okCancelHelp(okButton, cancelButton, helpButton, QStringLiteral("Save Options for Tab or run Backup/Restore"),
                                   QStringLiteral("Help with Options")));
    cancelButton->setToolTip(QStringLiteral("Close Options Window"));
    // The Backup tab never closes the window from OK; the other tabs close only when the rules' ok
    // outcome succeeds through perform.
    connect(okButton, &QPushButton::clicked, this, [this] {
        const Tab tab = activeTab();
        if (tab == Tab::Backup) {
            backupOrRestore();
            return;
        }
        if (perform([this, tab] { return m_rules.ok(tab); })) close();
    });
}

// ---- the tabs ----

QWidget* TSetOptn1::buildStyles() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    styleList = new QListWidget;
    styleList->setObjectName(QStringLiteral("ListBox1"));
    styleList->setToolTip(QStringLiteral("Select Style for Window"));
    styleList->addItems(styleNames());
    column->addWidget(styleList);
    // Clicks are ignored while the list is being filled, when another tab is active, or with no
    // item. The swatches are redrawn afterwards because choosing a style may change the colours.
    connect(styleList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (m_filling || activeTab() != Tab::Styles || !item) return;
        const int row = styleList->row(item);
        perform([this, row] { return m_rules.chooseStyle(row); });
        showColours();
    });
    return page;
}

QWidget* TSetOptn1::buildOptions() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    // row advances after each widget placed on a full row; spans of 1 by 2 stretch a field across
    // both columns.
    int row = 0;
    addressBookList = new QComboBox;
    addressBookList->setObjectName(QStringLiteral("CMBADDRBK"));
    grid->addWidget(label("Startup Address Book:", "Label3"), row, 0);
    grid->addWidget(addressBookList, row++, 1);
    internalContactsBox = checkBox("Use Internal Contact Table", "CHKVERT");
    externalContactsBox = checkBox("Use Quillpost Contacts", "CHKHORZ");
    grid->addWidget(internalContactsBox, row++, 0, 1, 2);
    grid->addWidget(externalContactsBox, row++, 0, 1, 2);
    addressBookPathEdit = lineEdit("Edit1", "Double Click to Locate Quillpost Database File - Quillpost.mdb");
    grid->addWidget(label("Path to Address Book File", "Label1"), row++, 0, 1, 2);
    grid->addWidget(addressBookPathEdit, row++, 0, 1, 2);
    contactFilePathEdit = lineEdit("Edit3", "Double Click to Locate Quillpost Database File - Addresses.cds");
    grid->addWidget(label("Path to Quillpost Addresses.cds File", "Label4"), row++, 0, 1, 2);
    grid->addWidget(contactFilePathEdit, row++, 0, 1, 2);
    grid->addWidget(label("Double Click Folder Fields for Dialog Box to Locate.", "Label5"), row++, 0, 1, 2);
    moneyMarketBox = checkBox("Use Investment Account Money Market in Investment Transactions", "CHKBOLD",
                              "Use Investment Money Market Account for Investment Purchases and Sales, See Investment Account Window.       ");
    startupTipsBox = checkBox("Display Startup Tips on App Start", "CHKSTRTTIPS", "Display Startup Instructions on Startup.");
    grid->addWidget(moneyMarketBox, row++, 0, 1, 2);
    grid->addWidget(startupTipsBox, row++, 0, 1, 2);
    fontSizeBox = new QSpinBox;
    fontSizeBox->setObjectName(QStringLiteral("SpinBox2"));
    fontSizeBox->setRange(OptionsRules::kFontSizeLow, OptionsRules::kFontSizeHigh);
    fontSizeBox->setToolTip(QStringLiteral("Select Font Size for Printouts:"));
    grid->addWidget(label("Select Font Size for Printout:", "Label18"), row, 0);
    grid->addWidget(fontSizeBox, row++, 1, Qt::AlignLeft);
    auto* network = new QGroupBox;
    auto* net = new QGridLayout(network);
    net->addWidget(label("Connect to another Device for Database Transfer", "Label9"), 0, 0, 1, 3);
    networkNameEdit = lineEdit("Edit2", "Enter Name you want to be Displayed to other Users on the LAN");
    net->addWidget(label("Enter User Name Visible to other Users", "Label11"), 1, 0, 1, 3);
    net->addWidget(networkNameEdit, 2, 0, 1, 3);
    pairingSecretEdit = lineEdit("PairingSecretEdit",
                                 "The same secret on both computers, at least 8 characters; it is never stored nor sent");
    pairingSecretEdit->setEchoMode(QLineEdit::Password);
    net->addWidget(label("Pairing Secret (the same on both computers):"), 3, 0, 1, 3);
    net->addWidget(pairingSecretEdit, 4, 0, 1, 3);
    findButton = new QPushButton(QStringLiteral("Find"));
    findButton->setObjectName(QStringLiteral("FindUsrBtn"));
    findButton->setToolTip(QStringLiteral("Look for other users on the Network running Tallybrook"));
    peerList = new QComboBox;
    peerList->setObjectName(QStringLiteral("CMBUSERS"));
    sendButton = new QPushButton(QStringLiteral("Send"));
    sendButton->setObjectName(QStringLiteral("SendBtn"));
    sendButton->setToolTip(findButton->toolTip());
    net->addWidget(findButton, 5, 0);
    net->addWidget(peerList, 5, 1);
    net->addWidget(sendButton, 5, 2);
    net->setColumnStretch(1, 1);
    // Find and Send wait for the pairing secret; Send for a copy found.
    for (QWidget* w : std::initializer_list<QWidget*>{findButton, peerList, sendButton}) w->setEnabled(false);
    // editingFinished also fires on Return or leaving the field with nothing changed; the modified
    // flag limits the restart to new text, and is reset so a later focus change does not start it
    // again.
    connect(pairingSecretEdit, &QLineEdit::editingFinished, this, [this] {
        if (pairingSecretEdit->isModified()) startExchange();
        pairingSecretEdit->setModified(false);
    });
    // Old peers go and Send stays off until the endpoint's found signal, connected in
    // startExchange, refills the list.
    connect(findButton, &QPushButton::clicked, this, [this] {
        peerList->clear();
        sendButton->setEnabled(false);
        perform([this] { return m_rules.findPeers(); });
    });
    // Send is enabled only when the found list is non-empty, so the index names a listed peer. The
    // wait cursor covers the whole send and is restored after perform returns.
    connect(sendButton, &QPushButton::clicked, this, [this] {
        const int peer = peerList->currentIndex();
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        perform([this, peer] { return m_rules.sendTo(peer, host().windowsMenuCount()); });
        QGuiApplication::restoreOverrideCursor();
    });
    grid->addWidget(network, row++, 0, 1, 2);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);

    // clear and addItems in showOptions also fire this signal; m_filling keeps them from
    // overwriting addressBookIndex.
    connect(addressBookList, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_filling) m_options.addressBookIndex = i;
    });
    // After the setter, every control is read back from m_options, so any other option the setter
    // changed shows too.
    connect(internalContactsBox, &QCheckBox::toggled, this, [this](bool on) {
        if (m_filling) return;
        m_options.setUseInternalContacts(on);
        showOptions();
    });
    connect(externalContactsBox, &QCheckBox::toggled, this, [this](bool on) {
        if (m_filling) return;
        m_options.setUseQuillpostContacts(on);
        showOptions();
    });
    connect(moneyMarketBox, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling) m_options.setUseInvestMoneyMarket(on);
    });
    connect(startupTipsBox, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling) m_options.setStartupTips(on);
    });
    // The spin box keeps values to kFontSizeLow through kFontSizeHigh before the rules see them.
    connect(fontSizeBox, &QSpinBox::valueChanged, this, [this](int size) {
        if (!m_filling) m_rules.setFontSize(size);
    });
    // textEdited fires only for the user's typing, not for setText, so these three handlers need
    // no m_filling check.
    connect(addressBookPathEdit, &QLineEdit::textEdited, this, [this](const QString& t) { m_options.addressBookPath = t; });
    connect(contactFilePathEdit, &QLineEdit::textEdited, this, [this](const QString& t) { m_options.contactFilePath = t; });
    connect(networkNameEdit, &QLineEdit::textEdited, this, [this](const QString& t) { m_options.localUserName = t; });
    // Double-clicks on these two path fields open file dialogs through eventFilter.
    addressBookPathEdit->installEventFilter(this);
    contactFilePathEdit->installEventFilter(this);
    return page;
}

QWidget* TSetOptn1::buildColors() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    // In the options' order: tile background, tile font, tile to-colour, tile selection, grid background,
    // grid to-colour, grid font, grid selection.
    const char* captions[8] = {"Set Color of Tile Background", "Set Color of Tile Font", "Set To Color",
                               "Set Color of Tile Selection",  "Set Color of Grid Background", "Set To Color",
                               "Set Color of Grid Font",       "Set Color of Grid Selection"};
    grid->addWidget(label("Tiles"), 0, 0);
    grid->addWidget(label("Grids"), 5, 0);
    // Rows: n 0 to 3 land on rows 1 to 4 below "Tiles" at row 0; n 4 to 7 on 2+n, rows 6 to 9,
    // below "Grids" at row 5 (n 4 gives row 6).
    for (int n = 0; n < 8; ++n) {
        auto* b = new QPushButton;
        b->setObjectName(QStringLiteral("ColorPanel%1").arg(n + 1));
        b->setIconSize({40, 16});
        colourButtons[size_t(n)] = b;
        const int at = n < 4 ? 1 + n : 2 + n;
        grid->addWidget(label(captions[n]), at, 0);
        grid->addWidget(b, at, 1, Qt::AlignLeft);
        // The lambda copies the array of pointers to string literals, which last for the whole
        // program. The dialog opens on the stored colour and returns an invalid colour on cancel,
        // which is ignored.
        connect(b, &QPushButton::clicked, this, [this, n, captions] {
            const QColor chosen = QColorDialog::getColor(QColor::fromRgba(m_options.colors[size_t(n)]), this, QString::fromUtf8(captions[n]));
            if (chosen.isValid()) pickColour(n, chosen.rgba());
        });
    }
    noGradientsBox = checkBox("No Gradients on Tiles or Grids", "CHKSOLDGRAD", "Check Here to Remove all Gradients.");
    grid->addWidget(noGradientsBox, 11, 0, 1, 2);
    grid->setRowStretch(12, 1);
    grid->setColumnStretch(2, 1);
    // Unlike the colour buttons, this writes the option directly and announces it through the
    // state's colorsChanged signal.
    connect(noGradientsBox, &QCheckBox::toggled, this, [this](bool on) {
        if (m_filling) return;
        m_options.setNoGradients(on);
        emit state().colorsChanged();
    });
    return page;
}

QWidget* TSetOptn1::buildBackup() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral(" Backup or Restore All Files "));
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* choices = new QVBoxLayout(group);
    backupButton = new QRadioButton(QStringLiteral("Backup All Rivezaz Irededu Database Files"));
    backupButton->setObjectName(QStringLiteral("RDBACKREST1"));
    restoreButton = new QRadioButton(QStringLiteral("Restore All Rivezaz Irededu Database Files"));
    restoreButton->setObjectName(QStringLiteral("RDBACKREST2"));
    backupButton->setChecked(true);
    choices->addWidget(backupButton);
    choices->addWidget(restoreButton);
    column->addWidget(group);
    sourceEdit = lineEdit("Edit4", "Users current Folder Location ");
    destinationEdit = lineEdit("Edit5", "Double Click to Find Folder ");
    column->addWidget(label("Database Source Location", "Label6"));
    column->addWidget(sourceEdit);
    column->addWidget(label("Database Destination Location", "Label8"));
    column->addWidget(destinationEdit);
    column->addWidget(label("Double Click Entry Fields above for Open Dialog", "Label12"));
    auto* keptCaption = label("Copies of your database kept when you signed off (click one to restore it):", "KeptBackupsLabel");
    keptBackupList = new QListWidget;
    keptBackupList->setObjectName(QStringLiteral("KeptBackupList"));
    keptBackupList->setToolTip(QStringLiteral("Click a copy to restore your database as it was then"));
    column->addWidget(keptCaption);
    column->addWidget(keptBackupList, 1);
    // A kept copy's path travels in the item's UserRole data; it fills the source field only while
    // Restore is chosen.
    connect(keptBackupList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (item && restoreButton->isChecked()) sourceEdit->setText(item->data(Qt::UserRole).toString());
    });
    // The kept-copy list and its caption show only while Restore is checked.
    connect(restoreButton, &QRadioButton::toggled, keptCaption, &QWidget::setVisible);
    connect(restoreButton, &QRadioButton::toggled, keptBackupList, &QWidget::setVisible);
    keptCaption->setVisible(false);
    keptBackupList->setVisible(false);
    // Room below the fields while the list is hidden (Backup), taken by the list when it shows (Restore).
    column->addStretch();
    sourceEdit->installEventFilter(this);
    destinationEdit->installEventFilter(this);
    // On each switch: for Backup the source is fixed to the rules' backupSource and the
    // destination is typed; for Restore the other way round, with the kept copies listed afresh.
    // toggled fires on both checking and unchecking, so one connection to backupButton covers both
    // directions.
    const auto direction = [this] {
        const bool backup = backupButton->isChecked();
        QLineEdit* fixed = backup ? sourceEdit : destinationEdit;
        QLineEdit* chosen = backup ? destinationEdit : sourceEdit;
        fixed->setText(m_rules.backupSource());
        fixed->setReadOnly(true);
        chosen->clear();
        chosen->setReadOnly(false);
        chosen->setFocus();
        if (!backup) showKeptBackups();
    };
    connect(backupButton, &QRadioButton::toggled, this, direction);
    return page;
}

// ---- showing ----

void TSetOptn1::openFor(const WindowSubject& subject) {
    TSecondaryWindow::openFor(subject);
    // Only a subject of the options-tab kind names a tab; tabNamed may still give none.
    const std::optional<Tab> tab = subject.kind == kOptionsTabSubject ? OptionsRules::tabNamed(subject.key) : std::nullopt;
    // Already open: the tab the command names is shown; otherwise it is the one the window opens on.
    if (isVisible() && tab) choose(*tab);
    else m_named = tab;
}

void TSetOptn1::onShown() {
    // Beside the tiles rather than over them: right of the main window's tab area, a little above its top.
    const QRect main = host().mainGeometry();
    placeOnScreen(*this, QPoint(main.left() + host().tabAreaWidth(), main.top() - 40));
    // The rules are given the named tab, or Options by default, and return the tab to open;
    // m_named is cleared so a later plain show falls back to the default.
    const Tab tab = m_rules.show(m_named.value_or(Tab::Options));
    m_named.reset();
    // A negative style index means none: the current row is set, then any selection left is
    // cleared.
    m_filling = true;
    const int style = m_rules.styleIndex();
    styleList->setCurrentRow(style);
    if (style < 0) styleList->clearSelection();
    m_filling = false;
    showOptions();
    showColours();
    // Setting an already checked button emits no toggled, so the Backup fields are reset by hand
    // below.
    backupButton->setChecked(true);
    sourceEdit->setText(m_rules.backupSource());
    sourceEdit->setReadOnly(true);
    destinationEdit->clear();
    destinationEdit->setReadOnly(false);
    statusText->clear();
    choose(tab);
    if (tab == Tab::Backup) destinationEdit->setFocus();
}

void TSetOptn1::choose(Tab tab) { tabs->setCurrentIndex(int(tab)); }

// The clamp turns an index of -1 (no current tab) into Styles, index 0.
Tab TSetOptn1::activeTab() const { return Tab(std::clamp(tabs->currentIndex(), 0, 3)); }

// clear, addItems and the setters all fire the change handlers; m_filling makes each of them
// return without writing.
void TSetOptn1::showOptions() {
    m_filling = true;
    addressBookList->clear();
    addressBookList->addItems(m_options.addressBooks);
    addressBookList->setCurrentIndex(m_options.addressBookIndex);
    internalContactsBox->setChecked(m_options.useInternalContacts);
    externalContactsBox->setChecked(m_options.useQuillpostContacts);
    addressBookPathEdit->setText(m_options.addressBookPath);
    contactFilePathEdit->setText(m_options.contactFilePath);
    moneyMarketBox->setChecked(m_options.useInvestMoneyMarket);
    startupTipsBox->setChecked(m_options.startupTips);
    // The spin box shows the state's value cast to int.
    fontSizeBox->setValue(int(state().MULTPLYFONT));
    networkNameEdit->setText(m_options.localUserName);
    m_filling = false;
}

void TSetOptn1::showColours() {
    m_filling = true;
    for (int n = 0; n < 8; ++n) colourButtons[size_t(n)]->setIcon(swatch(m_options.colors[size_t(n)]));
    noGradientsBox->setChecked(m_options.noGradients);
    m_filling = false;
}

// Stores the colour through the rules, then redraws all eight swatches and the gradient box from
// the options.
void TSetOptn1::pickColour(int n, quint32 argb) {
    m_rules.setColour(n, argb);
    showColours();
}

// keptBackups yields pairs of shown text and path; the path is stored for the click handler and
// shown with native separators as the tooltip.
void TSetOptn1::showKeptBackups() {
    keptBackupList->clear();
    for (const auto& [shown, path] : m_rules.keptBackups()) {
        auto* item = new QListWidgetItem(shown, keptBackupList);
        item->setData(Qt::UserRole, path);
        item->setToolTip(QDir::toNativeSeparators(path));
    }
}

// The progress runner lives for this call only and is lent to the rules by reference.
void TSetOptn1::backupOrRestore() {
    TProgressRunner runner(this);
    if (backupButton->isChecked()) {
        // After a successful backup the field shows the destination the rules report, when they
        // report one.
        if (perform([this, &runner] { return m_rules.backup(destinationEdit->text(), runner); }) && !m_rules.backupDestination().isEmpty())
            destinationEdit->setText(m_rules.backupDestination());
        return;
    }
    const QString source = sourceEdit->text();
    // After a successful restore the kept copies, options and colours are read again, and the new
    // colours are announced.
    if (perform([this, &runner, source] { return m_rules.restore(source, host().windowsMenuCount(), runner); })) {
        showKeptBackups();
        showOptions();
        showColours();
        emit state().colorsChanged();
    }
}

bool TSetOptn1::eventFilter(QObject* watched, QEvent* event) {
    // A double-click on a read-only field is swallowed with no dialog.
    if (event->type() == QEvent::MouseButtonDblClick && (watched == sourceEdit || watched == destinationEdit)) {
        auto* field = static_cast<QLineEdit*>(watched);
        if (field->isReadOnly()) return true;
        if (field == destinationEdit) {
            const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Folder to Back Up to"), field->text());
            // A trailing slash is added when missing: "D:/Copies" becomes "D:/Copies/".
            if (!folder.isEmpty()) field->setText(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
        } else {
            // kSavedDatabaseName is the name compared against; any other file keeps its full path.
            const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Backup to Restore"), field->text(),
                                                              QStringLiteral("Tallybrook Database Backup (*.MDB *.mdb)"));
            // A backup saved under its usual name is named by its folder; a kept copy by itself.
            if (!file.isEmpty())
                field->setText(QFileInfo(file).fileName() == kSavedDatabaseName ? QFileInfo(file).absolutePath() + QLatin1Char('/') : file);
        }
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The field takes whatever addressBookFileChosen returns, and the path passed is empty
        // when the dialog is cancelled.
        if (watched == addressBookPathEdit) {
            const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Locate the Address Book File"), addressBookPathEdit->text());
            addressBookPathEdit->setText(m_rules.addressBookFileChosen(path));
            return true;
        }
        if (watched == contactFilePathEdit) {
            const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Locate the Addresses.cds File"), contactFilePathEdit->text());
            // The field changes only when the rules accept the file, and then shows the path
            // stored in the options.
            if (perform([this, path] { return m_rules.contactFileChosen(path); })) contactFilePathEdit->setText(m_options.contactFilePath);
            return true;
        }
    }
    return TSecondaryWindow::eventFilter(watched, event);
}

// Runs when the pairing secret is edited: Find, the list and Send are switched off first and Find
// comes back only when the secret is accepted and an endpoint exists.
void TSetOptn1::startExchange() {
    findButton->setEnabled(false);
    peerList->clear();
    sendButton->setEnabled(false);
    const QString secret = pairingSecretEdit->text();
    // Stretching the secret into a key takes a moment.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ready = perform([this, secret] { return m_rules.setPairingSecret(secret); });
    QGuiApplication::restoreOverrideCursor();
    ExchangeEndpoint* endpoint = m_rules.exchange();
    if (!ready || !endpoint) return;
    findButton->setEnabled(true);
    // Peers are added in the order found, so a list index is the peer's position, the index Send
    // passes to sendTo.
    connect(endpoint, &ExchangeEndpoint::found, this, [this](const QList<ExchangePeer>& peers) {
        peerList->clear();
        for (const ExchangePeer& p : peers) peerList->addItem(p.name);
        peerList->setEnabled(!peers.isEmpty());
        sendButton->setEnabled(!peers.isEmpty());
        statusText->setText(peers.isEmpty() ? kNoPeerFound : QStringLiteral("%1 other computer(s) found.").arg(peers.size()));
    });
    // A finished send's outcome is reported through perform like any other result.
    connect(endpoint, &ExchangeEndpoint::sent, this, [this](const Outcome& o) { perform([o] { return o; }); });
    connect(endpoint, &ExchangeEndpoint::receiveFailed, this, [this](const QString& why) { statusText->setText(why); });
    // The window is brought back before the received file's path is handed to the rules; the
    // second string is not used.
    connect(endpoint, &ExchangeEndpoint::received, this, [this](const QString& path, const QString&) {
        showAgain();
        perform([this, path] { return m_rules.receivedFile(path, host().windowsMenuCount()); });
    });
}

// Always returns true.
bool TSetOptn1::onClosing() {
    m_rules.closing(activeTab());
    // This copy listens only while the window is open with a pairing secret.
    m_rules.stopExchange();
    // The cleared secret means Find stays off after the next open until a secret is entered again.
    pairingSecretEdit->clear();
    findButton->setEnabled(false);
    sendButton->setEnabled(false);
    peerList->clear();
    return true;
}

}  // namespace tb
