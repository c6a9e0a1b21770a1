/*
 * Builds the home screen and opens what is reached from it. init lays out the title, the main menu
 * and the optional album menu, and then runs the daily check, which may put a congratulation
 * pop-up on top. The pop-up, the bonus board and the quit dialog share one pattern: touches are
 * disabled, the overlay is created with enableTouches as its close handler, and touches come back
 * at once if creation fails. The main menu is switched through the pointer kept in GameManager,
 * the album menu through this scene's own member.
 */
#include "menus/MainMenuScene.h"
#include "GameConfig.h"
#include "ads/VeltoAdServiceX.h"
#include "album/PhotoAlbum.h"
#include "bridges/GoogleAnalyticsX.h"
#include "bridges/VeltoNotificationsX.h"
#include "core/ActionsManager.h"
#include "core/GameManager.h"
#include "core/SceneTable.h"
#include "core/SoundManager.h"
#include "gate/GrownUpGuard.h"
#include "menus/DailyBonus.h"
#include "menus/DailyBonusBoard.h"
#include "menus/DailyBonusMessage.h"
#include "menus/ExitDialog.h"

using namespace eng;

namespace {
// A day and a minute, so the reminder never arrives before the bonus is due.
constexpr int kReminderDelaySeconds = 86460;
constexpr int kPopupZ = 103;
constexpr int kBoardZ = 3;
// Counts among the children of the background, where the quit dialog is added, and so lies above
// the menus at 1; the two values above order children of the scene itself.
constexpr int kExitDialogZ = 200;
}  // namespace

Scene* MainMenuScene::scene() { return sceneWith<MainMenuScene>(); }

MainMenuScene* MainMenuScene::create() { return createWith<MainMenuScene>(); }

MainMenuScene::~MainMenuScene() {
    // The manager keeps the menu unowned; never leave it pointing at a freed one.
    GameManager* gm = GameManager::existing();
    // Cleared only while it still names this menu: another main menu may have registered its own
    // before this scene is destroyed, and that pointer must survive.
    if (gm && gm->mainMenu == menu_) gm->mainMenu = nullptr;
}

bool MainMenuScene::init() {
    if (!BaseScene::init()) return false;
    GoogleAnalyticsX::GA_sendScreenMeasurement("Home Screen");
    GameManager::sharedGameManager()->houseIconsAllowed = false;
    SoundManager::sharedSoundManager()->playBackgroundMusic();
    std::vector<std::string> pictures{"MainMenu/title_1.png",
                                      "MainMenu/title_2.png",
                                      "MainMenu/play.png",
                                      "MainMenu/more_fun.png",
                                      "MainMenu/button_daily_dailybonus.png",
                                      "MainMenu/button_album.png",
                                      "VeltoParentalControls/ppx_showBtn.png"};
    setBackground("MainMenu/bg.png", pictures);
    // The daily-bonus board opens at a tap: its pictures are decoded over
    // the frames after the first, long before a finger can come down (a
    // tap sooner decodes what is left as the board opens).
    decodeAfterFirstFrame(DailyBonusBoard::pictures());
    buildTitle();
    buildButtons();
    buildAlbumButton();
    // Comes last because a granted bonus disables touches at once, which needs the menus built by
    // the calls above.
    runDailyCheck();
    return true;
}

void MainMenuScene::buildTitle() {
    const Size bg = background->getContentSize();
    title = Sprite::create("MainMenu/title_1.png");
    title->setPosition(0.5f * bg.width, 0.8f * bg.height);
    background->addChild(title);
    // Two frames of half a second each, so the title repeats once a second.
    Animation* frames = Animation::createWithFiles({"MainMenu/title_1.png", "MainMenu/title_2.png"}, 0.5f);
    frames->setRestoreOriginalFrame(true);
    title->runAction(RepeatForever::create(Animate::create(frames)));
}

void MainMenuScene::buildButtons() {
    const Size bg = background->getContentSize();
    const float W = bg.width, H = bg.height;

    playButton =
        ImageItem::create("MainMenu/play.png", "MainMenu/play.png", bind(this, &MainMenuScene::playButtonCallBack));
    playButton->setPosition(0.75f * W, 0.55f * H);
    moreFunButton = ImageItem::create("MainMenu/more_fun.png", "MainMenu/more_fun.png",
                                      bind(this, &MainMenuScene::moreFunButtonCallBack));
    moreFunButton->setPosition(0.75f * W, 0.29f * H);
    dailyBonusButton = ImageItem::create("MainMenu/button_daily_dailybonus.png", "MainMenu/button_daily_dailybonus.png",
                                         bind(this, &MainMenuScene::onDailyBonusButtonButtonCallBack));
    dailyBonusButton->setPosition(0.75f * W, 0.16f * H);
    playButton->runAction(ActionsManager::getRepeatingScaleAction(0.65f, 1.0f, 1.05f));
    moreFunButton->runAction(ActionsManager::getRepeatingScaleAction(0.5f, 1.0f, 1.05f));

    privacyButton = ImageItem::create("VeltoParentalControls/ppx_showBtn.png", "VeltoParentalControls/ppx_showBtn.png",
                                      bind(this, &MainMenuScene::ppxBtnCalled));
    // Placed by its own width, so a picture 60 wide has its centre at x = 210; the scale set next
    // does not enter into this.
    privacyButton->setPosition(3.5f * privacyButton->getContentSize().width, 0.05f * H);
    privacyButton->setScale(0.7f);
    privacyHold_ = privacyButton;

    // The button is built either way but joins the menu only when the stored flag is true; a flag
    // never stored counts as false.
    const bool privacyAccepted = SettingsStore::instance()->getBool("VeltoPrivacyPolicy", false);
    menu_ = Menu::create({playButton, moreFunButton, dailyBonusButton, privacyAccepted ? privacyButton : nullptr});
    // enableTouches and disableTouches find the menu through this pointer, so it must be set
    // before either is called.
    GameManager::sharedGameManager()->mainMenu = menu_;
    menu_->setPosition(0, 0);
    background->addChild(menu_, 1);
}

void MainMenuScene::buildAlbumButton() {
    // Without the album no second menu is made, which is why the touch methods test albumMenu_
    // before using it.
    if (!PhotoAlbum::isEnabled()) return;
    const Size bg = background->getContentSize();
    albumButton = ImageItem::create("MainMenu/button_album.png", "MainMenu/button_album.png",
                                    bind(this, &MainMenuScene::albumButtonCallBack));
    // Between play and more fun.
    albumButton->setPosition(0.75f * bg.width, 0.415f * bg.height);
    // A menu of its own, so disabling the main menu does not reach this button; whatever switches
    // one must switch the other too.
    albumMenu_ = Menu::create({albumButton});
    albumMenu_->setPosition(0, 0);
    background->addChild(albumMenu_, 1);
    if (PhotoAlbum::sharedPhotoAlbum()->hasUnseenPhoto()) {
        // One pulse, after the scene's fade-in: a new photo is in.
        Action* pulse =
            Sequence::create({DelayTime::create(0.6f), ScaleTo::create(0.3f, 1.25f), ScaleTo::create(0.3f, 1.0f)});
        pulse->setTag(kAlbumPulseTag);
        albumButton->runAction(pulse);
    }
}

void MainMenuScene::albumButtonCallBack(Object*) {
    GoogleAnalyticsX::GA_sendEvent("UI Navigation", "Button Clicked", "Album Clicks");
    SceneTable::goTo(SceneId::Album, SceneTable::Way::Fade);
    SoundManager::sharedSoundManager()->playButtonClick();
}

void MainMenuScene::runDailyCheck() {
    // A text means an item has just been granted, and lastGrantedItem below then gives that same
    // item, so the check has to run before the pop-up is created.
    String* text = DailyBonus::dailyLoginBouns()->checkDailyBonus();
    if (text) {
        scheduleReminder();
        disableTouches();
        const Size win = Director::instance()->getWinSize();
        DailyBonusMessage* popup =
            DailyBonusMessage::create(this, text->getCString(), handler(&MainMenuScene::enableTouches),
                                      DailyBonus::dailyLoginBouns()->lastGrantedItem());
        if (!popup) {
            // No pop-up means no close handler will ever run, so the touches disabled above are
            // given back here.
            enableTouches();
            return;
        }
        // With the centre as honoured anchor, the pop-up sits in the middle of the window and
        // shrinks towards its own middle when closed.
        popup->setAnchorPoint(Vec2(0.5f, 0.5f));
        popup->setAnchorHonoured(true);
        popup->setPosition(win.width / 2, win.height / 2);
        addChild(popup, kPopupZ);
    } else if (!GameManager::sharedGameManager()->checkAfterFisrtSession()) {
        // With nothing granted, the reminder is set only when checkAfterFisrtSession returns
        // false.
        scheduleReminder();
    }
}

void MainMenuScene::scheduleReminder() {
    VeltoNotificationsX::NN_setupLocalNotifications(config::GAME_TITLE, "Collect your daily bonus NOW!",
                                                    kReminderDelaySeconds);
}

// Nothing but play while the menu takes touches: a pop-up or the board
// disables it, and covers the scene anyway.
bool MainMenuScene::describeHint(Hint& hint) {
    // On false the hint is left untouched, so its target means something only after true.
    if (!menu_ || !menu_->isEnabled()) return false;
    hint.target = playButton;
    return true;
}

void MainMenuScene::playButtonCallBack(Object*) {
    // Play is the target describeHint offers, and this is the one button here that reports
    // progress to the coach.
    coachProgress();
    GoogleAnalyticsX::GA_sendEvent("UI Navigation", "Button Clicked", "Play Clicks");
    SceneTable::goNext(SceneId::MainMenu);
    SoundManager::sharedSoundManager()->playButtonClick();
}

void MainMenuScene::moreFunButtonCallBack(Object*) {
    GoogleAnalyticsX::GA_sendEvent("UI Navigation", "Button Clicked", "More Fun Clicks");
    SoundManager::sharedSoundManager()->playButtonClick();
    VeltoAdServiceX* ads = VeltoAdServiceX::sharedVeltoAdServiceX();
    // The network is checked before the grown-up gate, so nobody passes the gate only to learn
    // there is no connection. The lambda copies the service pointer and does not use the scene.
    if (ads->NAS_checkNetworkAvailability()) GrownUpGuard::run([ads] { ads->NAS_CB_ShowMoreApps(); });
    else messageBox("Try More Apps Later", "Network not Reacheable!");
}

void MainMenuScene::onDailyBonusButtonButtonCallBack(Object*) {
    GoogleAnalyticsX::GA_sendEvent("UI Navigation", "Button Clicked", "Daily Bonus Clicks");
    // Keeps the buttons under the board from answering, so a second tap cannot open a second
    // board; closing the board runs enableTouches.
    disableTouches();
    const Size win = Director::instance()->getWinSize();
    if (DailyBonusBoard* board = DailyBonusBoard::create(this, handler(&MainMenuScene::enableTouches))) {
        board->setAnchorPoint(Vec2(0.5f, 0.5f));
        board->setAnchorHonoured(true);
        board->setPosition(win.width / 2, win.height / 2);
        // Starts at half size and springs to full size over 0.75 s, about the centre because of
        // the anchor set above.
        board->setScale(0.5f);
        addChild(board, kBoardZ);
        board->runAction(EaseElasticOut::create(ScaleTo::create(0.75f, 1.0f), 0.5f));
    } else {
        enableTouches();
    }
    SoundManager::sharedSoundManager()->playButtonClick();
}

void MainMenuScene::ppxBtnCalled(Object*) {
    GoogleAnalyticsX::GA_sendEvent("UI Navigation", "Button Clicked", "Privacy Policy Clicks");
    // Brand 1 opens the first policy address, any other value the second; both go through the
    // grown-up gate.
    const bool makersBrand = GameManager::sharedGameManager()->publisherBrand == 1;
    GrownUpGuard::openURL(makersBrand ? config::PRIVACY_POLICY_URL : config::PRIVACY_POLICY_URL_SECOND_BRAND);
}

// Takes an unused Object so that it fits the close handler of the overlays, which call it with
// null. Either menu may be absent, and each is tested on its own.
void MainMenuScene::enableTouches(Object*) {
    if (Menu* m = GameManager::sharedGameManager()->mainMenu) m->setEnabled(true);
    if (albumMenu_) albumMenu_->setEnabled(true);
}

void MainMenuScene::enableButtons(Object* sender) { enableTouches(sender); }

void MainMenuScene::disableTouches() {
    if (Menu* m = GameManager::sharedGameManager()->mainMenu) m->setEnabled(false);
    if (albumMenu_) albumMenu_->setEnabled(false);
}

void MainMenuScene::keyBackClicked() {
    // Touches return when the player says no; after yes they stay off, because the game is ending.
    disableTouches();
    ExitDialog* dialog = ExitDialog::create(this, "", handler(&MainMenuScene::enableTouches));
    if (!dialog) {
        enableTouches();
        return;
    }
    // The dialog is a child of the background, so it is centred by the background's size and not
    // by the window's as the other overlays are.
    const Size bg = background->getContentSize();
    background->addChild(dialog, kExitDialogZ);
    dialog->setAnchorPoint(Vec2(0.5f, 0.5f));
    dialog->setAnchorHonoured(true);
    dialog->setPosition(0.5f * bg.width, 0.5f * bg.height);
    // Grows from nothing to full size, and the back easing carries it slightly past full size
    // before it settles.
    dialog->setScale(0);
    dialog->runAction(EaseBackInOut::create(ScaleTo::create(0.75f, 1.0f)));
}
