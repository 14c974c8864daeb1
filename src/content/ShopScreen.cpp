/*
 * Builds the weapon shop on its own canvas: cells for guns and secondary weapons, a balances
 * panel, and dialogs for buying and for refilling ammunition. One WeaponManager ties it together:
 * cell buttons call it with an index, and its lists of entries and prices are filled in that same
 * order. A null player means the menu, which has no held guns and no interstitial break. The cells
 * must come before the buy dialog, because they collect the pictures it takes as its gallery.
 */
#include "content/ShopScreen.h"

#include "content/GunTemplates.h"
#include "content/PlayerCombatRig.h"
#include "content/RunFlowContent.h"
#include "content/SceneBuilding.h"
#include "content/WeaponPictures.h"
#include "economy/InterstitialBreak.h"
#include "economy/RewardedAdsButton.h"
#include "economy/WeaponInventory.h"
#include "economy/WeaponManager.h"
#include "economy/WeaponPicture.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/combat/SecondaryWeapons.h"

namespace vl::content {

namespace {

constexpr int kShopSortOrder = 20;  // over the play screen, under the fader and the loader
const Color kScreenColor{0.03f, 0.05f, 0.09f, 0.95f};
const Color kCellColor{0.13f, 0.17f, 0.25f, 1.0f};
const Color kLockShade{0.0f, 0.0f, 0.0f, 0.45f};
const Color kPriceStrip{0.05f, 0.06f, 0.09f, 0.9f};
const Color kEquipped{0.3f, 0.95f, 0.45f, 1.0f};
const Color kMoneyText{0.0f, 1.0f, 0.0f, 1.0f};
const Color kGoldText{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
const Color kLockColor{0.9f, 0.9f, 0.92f, 1.0f};
const Color kDialogColor{0.1f, 0.13f, 0.2f, 1.0f};
const Color kPictureBackdrop{0.6f, 0.64f, 0.7f, 1.0f};

// The grid places these 260 apart across and 210 down, leaving gaps of 20 and 10.
constexpr Vector2 kPrimaryCell{240.0f, 200.0f};
// These stand 210 apart, leaving a gap of 14.
constexpr Vector2 kSecondaryCell{196.0f, 180.0f};

// For the cells, `argument` is the weapon's index in its own list; the other buttons leave it at
// 0. The name is plain text, so a misspelt operation still compiles.
OperationBinding Op(Component& target, const char* op, int argument = 0) {
    OperationBinding b = OperationBinding::To(target, op);
    b.intArgument = argument;
    return b;
}

// Anchors are fractions of the parent, and with size and offset at zero the rectangle fills
// exactly the span between them. A cell's plate, from 0.05 to 0.95 across and 0.21 to 0.8 up, is
// thus 216 by 118 in a 240 by 200 cell, and follows the smaller secondary cells without other
// numbers. The entity must already have a RectTransform.
RectTransform& Place(Entity& e, Vector2 anchorMin, Vector2 anchorMax) {
    RectTransform& r = *e.Get<RectTransform>();
    r.SetAnchors(anchorMin, anchorMax);
    r.sizeDelta = {0.0f, 0.0f};
    r.anchoredPosition = {0.0f, 0.0f};
    return r;
}

Entity& Rect(Scene& scene, Entity& parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, const Color& color) {
    Entity& e = scene.CreateEntity(name, &parent.transform());
    e.Add<RectTransform>();
    Place(e, anchorMin, anchorMax);
    e.Add<Image>().color = color;
    return e;
}

// The position given to AddLabel does not last: Place replaces it with the anchors, so the text
// lives in a band of its parent and `align` decides where in that band it sits.
Text& CellLabel(Scene& scene, Entity& parent, const std::string& text, Vector2 anchorMin, Vector2 anchorMax,
                float size, TextAnchor align = TextAnchor::MiddleCenter) {
    Entity& e = AddLabel(scene, parent, text, {0.0f, 0.0f}, size);
    Place(e, anchorMin, anchorMax);
    Text& t = *e.Get<Text>();
    t.alignment = align;
    return t;
}

// A padlock drawn from rectangles: the shackle over the body.
void AddLockIcon(Scene& scene, Entity& parent) {
    // This holder is fully transparent and only gives the parts a common frame. The order of the
    // parts matters: the dark hole lies on the shackle and turns it into an arch, and the body,
    // which reaches up to 0.55, overlaps the shackle's foot at 0.5 so that no gap shows.
    Entity& icon = Rect(scene, parent, "Lock", {0.78f, 0.6f}, {0.95f, 0.8f}, {0.0f, 0.0f, 0.0f, 0.0f});
    Rect(scene, icon, "Shackle", {0.2f, 0.5f}, {0.8f, 1.0f}, kLockColor);
    Rect(scene, icon, "ShackleHole", {0.35f, 0.5f}, {0.65f, 0.85f}, {0.08f, 0.09f, 0.12f, 1.0f});
    Rect(scene, icon, "LockBody", {0.0f, 0.0f}, {1.0f, 0.55f}, kLockColor);
    Rect(scene, icon, "Keyhole", {0.43f, 0.12f}, {0.57f, 0.42f}, {0.1f, 0.1f, 0.12f, 1.0f});
}

// The four edges of a frame round `parent`.
void AddFrame(Scene& scene, Entity& parent, const Color& color) {
    // A fraction of the parent, not a fixed width: in the 940 by 600 dialog window the side edges
    // are 28.2 wide and the top and bottom ones 18 high.
    constexpr float t = 0.03f;
    Rect(scene, parent, "Top", {0.0f, 1.0f - t}, {1.0f, 1.0f}, color);
    Rect(scene, parent, "Bottom", {0.0f, 0.0f}, {1.0f, t}, color);
    Rect(scene, parent, "Left", {0.0f, 0.0f}, {t, 1.0f}, color);
    Rect(scene, parent, "Right", {1.0f - t, 0.0f}, {1.0f, 1.0f}, color);
}

// The cell's own image takes the press; everything drawn over it lets the pointer through.
void PassPointerThrough(Entity& cell) {
    // Covers only what exists at the time of the call, so it has to follow the last graphic added
    // to the cell. The search is asked to include inactive children, since the "Selected" group is
    // already off by then.
    std::vector<Graphic*> graphics;
    cell.GetAllInChildren<Graphic>(graphics, true);
    for (Graphic* g : graphics)
        if (&g->entity() != &cell) g->raycastTarget = false;
}

// `name` identifies the weapon for the sprite and the picture, while `title` is what the player
// reads. A new cell looks locked and not equipped: "Locked" stays on and "Selected" is switched
// off. The returned entry holds both groups and the ammunition text, so the caller can list it by
// index.
WeaponInventory& AddCell(Scene& scene, Entity& grid, const std::string& name, const std::string& title,
                         const std::string& price, Vector2 at, Vector2 size, OperationBinding choose,
                         std::vector<PictureShape> picture, std::vector<Ref<WeaponPicture>>& gallery) {
    Entity& cell = AddButton(scene, grid, name, at, {std::move(choose)}, size);
    cell.Get<Image>()->color = kCellColor;
    cell.Get<Image>()->sprite = name;
    // The button was made with `name` as its label, which would show beside the title. It is
    // removed before the cell's own texts are added, while the search can find no other text.
    if (Text* label = cell.GetInChildren<Text>(true)) scene.DestroyNow(label->entity());
    WeaponInventory& entry = cell.Add<WeaponInventory>();

    // The models are dark metal and polymer: they sit on a light plate.
    Entity& plate = Rect(scene, cell, "Plate", {0.05f, 0.21f}, {0.95f, 0.8f}, kPictureBackdrop);
    Entity& pictureObject = Rect(scene, plate, "Picture", {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f});
    WeaponPicture& pic = pictureObject.Add<WeaponPicture>();
    pic.SetShapes(name, std::move(picture));
    // Pictures join the gallery in building order, guns first and secondary weapons after them.
    gallery.emplace_back(pic);
    CellLabel(scene, cell, title, {0.03f, 0.8f}, {0.97f, 0.99f}, 26.0f);
    // The number and the word "ammo" share one band, aligned to opposite ends, so the number can
    // grow to the left without moving the word.
    entry.Ammo = CellLabel(scene, cell, "0", {0.05f, 0.02f}, {0.95f, 0.2f}, 26.0f, TextAnchor::MiddleRight);
    CellLabel(scene, cell, "ammo", {0.05f, 0.02f}, {0.95f, 0.2f}, 22.0f, TextAnchor::MiddleLeft).color = {0.65f, 0.7f, 0.8f, 1.0f};

    // The frame and the tag hang from one empty object, so a single switch shows or hides both.
    Entity& selected = scene.CreateEntity("Selected", &cell.transform());
    selected.Add<RectTransform>();
    Place(selected, {0.0f, 0.0f}, {1.0f, 1.0f});
    AddFrame(scene, selected, kEquipped);
    // Said in words too, not by the colour alone.
    Entity& tag = Rect(scene, selected, "Tag", {0.05f, 0.66f}, {0.5f, 0.8f}, kEquipped);
    CellLabel(scene, tag, "EQUIPPED", {0.0f, 0.0f}, {1.0f, 1.0f}, 18.0f).color = {0.02f, 0.1f, 0.04f, 1.0f};
    entry.Selected = selected;

    // Added after the picture and the texts, so the shade dims the whole cell. The padlock and the
    // price are its children and go away with it.
    Entity& locked = Rect(scene, cell, "Locked", {0.0f, 0.0f}, {1.0f, 1.0f}, kLockShade);
    AddLockIcon(scene, locked);
    // On a strip over the picture's corner, where the equipped tag goes on an owned entry: the bottom
    // row keeps the stored ammunition readable, which pickups add to owned or not.
    Entity& priceStrip = Rect(scene, locked, "PriceStrip", {0.05f, 0.6f}, {0.74f, 0.8f}, kPriceStrip);
    Text& priceTag = CellLabel(scene, priceStrip, price, {0.0f, 0.0f}, {1.0f, 1.0f}, 30.0f);
    // The currency is read from the price text itself: one with a capital G in it, such as "20G",
    // is coloured as gold, and any other as money. A new price must keep to that spelling.
    priceTag.color = price.find('G') != std::string::npos ? kGoldText : kMoneyText;
    entry.Locked = locked;
    selected.SetActive(false);
    PassPointerThrough(cell);
    return entry;
}

// The panel hangs from the canvas and not from the inventory screen, so it is shown and hidden
// separately. It starts hidden, and its zero balances are only starting texts that the manager can
// replace through the two references.
void AddBalances(Scene& scene, Entity& canvas, WeaponManager& shop) {
    Entity& panel = scene.CreateEntity("MoneyScreen", &canvas.transform());
    RectTransform& r = panel.Add<RectTransform>();
    r.SetAnchor({1.0f, 1.0f});
    r.anchoredPosition = {-440.0f, -64.0f};
    r.sizeDelta = {470.0f, 84.0f};
    panel.Add<Image>().color = {0.02f, 0.03f, 0.06f, 0.85f};
    shop.moneyString = CellLabel(scene, panel, "0$", {0.03f, 0.0f}, {0.5f, 1.0f}, 44.0f);
    shop.moneyString->color = kMoneyText;
    shop.goldString = CellLabel(scene, panel, "0G", {0.5f, 0.0f}, {0.85f, 1.0f}, 44.0f);
    shop.goldString->color = kGoldText;
    // The gold text ends at 0.85 of the panel's width, 164.5 units right of the centre; this
    // button starts at 205 - 28 = 177, clear of it.
    Entity& close = AddButton(scene, panel, "x", {205.0f, 0.0f}, {Op(shop, "CloseMoneyScreen")}, {56.0f, 56.0f});
    close.GetInChildren<Text>(true)->fontSize = 34.0f;
    shop.MoneyScreen = panel;
    panel.SetActive(false);
}

// A dialog over the screen: a shade that keeps the grid from the pointer and the highlight, and a window.
Entity& AddDialog(Scene& scene, Entity& canvas, const char* name, Entity*& window) {
    Entity& dialog = AddPanel(scene, canvas, name, {0.0f, 0.0f, 0.0f, 0.55f});
    // The caller gets two entities: contents go into `window`, while the returned shade is the one
    // to switch, since it takes the window with it.
    window = &AddPanel(scene, dialog, "Window", kDialogColor);
    RectTransform& wr = *window->Get<RectTransform>();
    // With the anchors together at the centre, sizeDelta is the window's real size instead of a
    // margin against the shade.
    wr.SetAnchor({0.5f, 0.5f});
    wr.sizeDelta = {940.0f, 600.0f};
    AddFrame(scene, *window, {0.35f, 0.45f, 0.65f, 1.0f});
    return dialog;
}

// Call this once every cell is built, because the gallery is handed over as it stands at that
// moment and a later cell's picture would not be in it.
void AddBuyDialog(Scene& scene, Entity& canvas, WeaponManager& shop, std::vector<Ref<WeaponPicture>>& gallery) {
    Entity* window = nullptr;
    Entity& dialog = AddDialog(scene, canvas, "BuyConfirmationScreen", window);
    Entity& plate = Rect(scene, *window, "Plate", {0.25f, 0.5f}, {0.75f, 0.93f}, kPictureBackdrop);
    Entity& picture = Rect(scene, plate, "Picture", {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f});
    picture.Add<WeaponPicture>().gallery = gallery;
    // The builder picks no weapon: the image is transparent and the two texts are empty. The
    // manager receives all three, and the WeaponPicture beside the image has the gallery to draw
    // from.
    shop.weaponImage = picture.Get<Image>();
    shop.text = CellLabel(scene, *window, "", {0.05f, 0.36f}, {0.95f, 0.5f}, 50.0f);
    shop.money = CellLabel(scene, *window, "", {0.05f, 0.22f}, {0.95f, 0.36f}, 56.0f);
    AddButton(scene, *window, "Buy", {-200.0f, -220.0f}, {Op(shop, "ConfirmBuyPrimary")}, {320.0f, 96.0f});
    AddButton(scene, *window, "Cancel", {200.0f, -220.0f}, {Op(shop, "CloseBuyConfirmation")}, {320.0f, 96.0f});
    shop.BuyConfirmationScreen = dialog;
    dialog.SetActive(false);
}

void AddRefillDialog(Scene& scene, Entity& canvas, WeaponManager& shop) {
    Entity* window = nullptr;
    Entity& dialog = AddDialog(scene, canvas, "RefillAmmoScreen", window);
    CellLabel(scene, *window, "Refill ammunition", {0.05f, 0.72f}, {0.95f, 0.92f}, 60.0f);
    CellLabel(scene, *window, "for every weapon you own", {0.05f, 0.56f}, {0.95f, 0.72f}, 42.0f);
    // The label is made from the manager's own constant, so the price shown changes along with it.
    CellLabel(scene, *window, std::to_string(WeaponManager::kRefillPrice) + "$", {0.05f, 0.36f}, {0.95f, 0.56f}, 64.0f)
        .color = kMoneyText;
    AddButton(scene, *window, "Buy", {-200.0f, -220.0f}, {Op(shop, "RefillAmmo")}, {320.0f, 96.0f});
    AddButton(scene, *window, "Cancel", {200.0f, -220.0f}, {Op(shop, "CloseRefillScreen")}, {320.0f, 96.0f});
    shop.RefillAmmoScreen = dialog;
    dialog.SetActive(false);
}

}  // namespace

// Laid out for the reference canvas; everything stays within 480 units of the centre, the height a
// phone's wide screen leaves it.
WeaponManager& AddShopScreen(Scene& scene, Entity* player) {
    Entity& canvas = AddCanvas(scene, kShopCanvasName, kShopSortOrder);
    // In play the open shop holds the world, and its canvas has to keep ticking meanwhile or the
    // shop would stand still too.
    scene.TickWhileWorldPaused(canvas);
    WeaponManager& shop = canvas.Add<WeaponManager>();
    // In play the open shop holds the fight still; the menu has nothing to hold.
    shop.HoldsWorld = player != nullptr;
    // The breaks run on the world's time: none comes while the pause menu or the shop holds it.
    Entity& advertsObject = scene.CreateEntity("Adverts");
    RewardedAdsButton& adverts = advertsObject.Add<RewardedAdsButton>();
    // Interstitial breaks belong to play; the menu only pays rewards.
    if (player != nullptr) {
        Entity& adBreak = scene.CreateEntity("BreakInterstitial", &advertsObject.transform());
        adBreak.Add<InterstitialBreak>();
        // Built switched off, and reachable for the adverts component through the reference set
        // next.
        adBreak.SetActive(false);
        adverts.BreakInterstitial = adBreak;
    }

    // Stays null in the menu, and also when the player has no holder at the path below; the loop
    // tests it before each use.
    Entity* guns = nullptr;
    if (player != nullptr) {
        if (Transform* holder = player->transform().Find(std::string("Arms/Hands/") + kGunsObjectName))
            guns = &holder->entity();
        shop.Secondary = player->GetInChildren<SecondaryWeapons>(true);
    }

    Entity& screen = AddPanel(scene, canvas, "InventoryUI", kScreenColor);
    shop.InventoryUI = screen;
    AddLabel(scene, screen, "Inventory", {-700.0f, 440.0f}, 64.0f, {500.0f, 80.0f});
    AddLabel(scene, screen, "Guns", {-800.0f, 395.0f}, 34.0f, {300.0f, 40.0f}).Get<Text>()->alignment =
        TextAnchor::MiddleLeft;
    AddLabel(scene, screen, "Secondary", {-800.0f, -52.0f}, 34.0f, {300.0f, 40.0f}).Get<Text>()->alignment =
        TextAnchor::MiddleLeft;

    std::vector<Ref<WeaponPicture>> gallery;
    // `i` is the one key of a gun: the place of its entry, name and price in the manager's lists,
    // and the argument of ChoosePrimary. Every pass must therefore add to all three lists.
    for (std::size_t i = 0; i < std::size(kPrimaryGunNames); ++i) {
        const std::string name = kPrimaryGunNames[i];
        // Seven guns fill a row: index 9 gives column 2 and row 1, so its cell is at x = -780 +
        // 520 = -260 and y = 280 - 210 = 70.
        const float column = static_cast<float>(i % 7);
        const float row = static_cast<float>(i / 7);
        Transform* held = guns != nullptr ? guns->transform().Find(name) : nullptr;
        Entity* gun = held != nullptr ? &held->entity() : nullptr;
        // A gun found on the player is pictured from that very entity; otherwise the picture comes
        // from the template of the same name, which is how the menu gets its pictures without a
        // player.
        std::vector<PictureShape> picture = gun != nullptr ? SideView(*gun) : TemplateSideView(scene, name);
        WeaponInventory& entry =
            AddCell(scene, screen, name, kPrimaryDisplayNames[i], kPrimaryPrices[i],
                    {-780.0f + 260.0f * column, 280.0f - 210.0f * row}, kPrimaryCell,
                    Op(shop, "ChoosePrimary", static_cast<int>(i)), std::move(picture), gallery);
        shop.PrimaryWeapons.emplace_back(entry);
        shop.Primary_Names.emplace_back(kPrimaryDisplayNames[i]);
        shop.Primary_Prices.emplace_back(kPrimaryPrices[i]);
        // Only guns that were found are added. If the third were missing, the fourth would take
        // index 2 and no longer match its entry, which is why the sizes are compared after the
        // loop.
        if (gun != nullptr) shop.WeaponsOnHand.emplace_back(*gun);
    }
    // The list is parallel to the entries or empty: a rig missing a gun leaves the menu's behaviour.
    if (shop.WeaponsOnHand.size() != shop.PrimaryWeapons.size()) shop.WeaponsOnHand.clear();
    // Secondary weapons count from 0 again, in lists and an operation of their own, though their
    // pictures continue the shared gallery. Their names serve as titles too.
    for (std::size_t i = 0; i < std::size(kSecondaryNames); ++i) {
        const std::string name = kSecondaryNames[i];
        WeaponInventory& entry =
            AddCell(scene, screen, name, name, kSecondaryPrices[i],
                    {-840.0f + 210.0f * static_cast<float>(i), -162.0f}, kSecondaryCell,
                    Op(shop, "ChooseSecondary", static_cast<int>(i)), SecondaryIcon(name), gallery);
        shop.SecondaryWeapons.emplace_back(entry);
        shop.Secondary_Prices.emplace_back(kSecondaryPrices[i]);
    }

    AddButton(scene, screen, "Refill ammo", {-660.0f, -320.0f}, {Op(shop, "OpenRefillScreen")}, {400.0f, 96.0f});
    AddButton(scene, screen, "Advert: +20G", {-220.0f, -320.0f}, {Op(adverts, "ShowGoldAd")}, {400.0f, 96.0f});
    AddButton(scene, screen, "Advert: +100$", {220.0f, -320.0f}, {Op(adverts, "ShowMoneyAd")}, {400.0f, 96.0f});
    // Two operations on one button: the balances panel is not a child of this screen, so it needs
    // a close call of its own.
    AddButton(scene, screen, "Close", {660.0f, -320.0f}, {Op(shop, "CloseInventory"), Op(shop, "CloseMoneyScreen")},
              {400.0f, 96.0f});
    AddMenuNavigator(scene, screen);

    // These come after the inventory panel on the same canvas and so lie over it; the dialogs
    // follow the balances and cover them as well.
    AddBalances(scene, canvas, shop);
    AddBuyDialog(scene, canvas, shop, gallery);
    AddRefillDialog(scene, canvas, shop);
    return shop;
}

}  // namespace vl::content
