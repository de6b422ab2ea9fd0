/*
 * Draws a UiOverlay into the bound framebuffer through an ImGui context of its own. Create sets up
 * the context, fonts and OpenGL backend, then makes the caller's context current again; Draw
 * leaves its own one current. Each Draw first bakes new faces, then has a UiPainter fill one ImGui
 * frame, and finally submits it.
 */
#include "platform/render/ui_renderer.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <optional>
#include <unordered_map>

#include "platform/core/game_object.h"
#include "platform/render/cpu_clock.h"
#include "platform/render/ui_fonts.h"
#include "platform/render/ui_overlay.h"
#include "platform/render/ui_painter.h"

std::unique_ptr<UiRenderer> UiRenderer::Create(const std::filesystem::path& defaultFace, std::string& error) {
  std::unique_ptr<UiRenderer> renderer(new UiRenderer());
  ImGuiContext* previous = ImGui::GetCurrentContext();
  renderer->context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(renderer->context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini next to the game
  io.LogFilename = nullptr;
  renderer->fonts_ = std::make_unique<UiFonts>(*io.Fonts, defaultFace);
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    error = "the UI cannot draw: ImGui's OpenGL 3 backend did not start";
    ImGui::DestroyContext(renderer->context_);
    // Makes the destructor return early; it would otherwise shut down a backend that never started
    // and destroy the context twice.
    renderer->context_ = nullptr;
    ImGui::SetCurrentContext(previous);
    return nullptr;
  }
  ImGui::SetCurrentContext(previous);
  return renderer;
}

UiRenderer::~UiRenderer() {
  if (!context_) return;
  // The backend shuts down for the current context, hence the switch. fonts_ is released after
  // this body, so the font bytes outlive the atlas that points at them.
  ImGui::SetCurrentContext(context_);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(context_);
}

void UiRenderer::Draw(const UiOverlay& overlay, PixelSize size) {
  prepareMs_ = 0;
  std::optional<CpuSpan> preparing(std::in_place, prepareMs_);
  ImGui::SetCurrentContext(context_);
  sprites_.DropUnused();

  // Faces are baked between frames; a new one means a new atlas texture.
  bool atlasChanged = false;
  // The |= calls Add for every text; a short-circuiting || would skip further new faces after the
  // first.
  for (const UiDrawItem& item : overlay.items)
    if (item.kind == UiDrawItem::Kind::Text && item.font) atlasChanged |= fonts_->Add(item.font->file);
  if (atlasChanged) {
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
  }

  ImGuiIO& io = ImGui::GetIO();
  // With the display size in target pixels and a scale of 1, the painter's coordinates are target
  // pixels.
  io.DisplaySize = ImVec2(static_cast<float>(size.width), static_cast<float>(size.height));
  io.DisplayFramebufferScale = ImVec2(1, 1);
  io.DeltaTime = 1.0f / 60.0f;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();

  UiPainter painter(*ImGui::GetBackgroundDrawList(), size, *fonts_, sprites_);
  // A minimap's blips go right above the last thing drawn on its own object (its background).
  std::unordered_map<const GameObject*, std::size_t> lastItemOf;
  // Later items overwrite earlier ones: if items 2 and 5 share an object, 5 remains.
  for (std::size_t i = 0; i < overlay.items.size(); ++i) lastItemOf[overlay.items[i].object] = i;
  std::vector<bool> minimapDrawn(overlay.minimaps.size(), false);
  for (std::size_t i = 0; i < overlay.items.size(); ++i) {
    painter.Item(overlay.items[i]);
    for (std::size_t m = 0; m < overlay.minimaps.size(); ++m) {
      const auto last = lastItemOf.find(overlay.minimaps[m].object);
      if (!minimapDrawn[m] && last != lastItemOf.end() && last->second == i) {
        painter.Minimap(overlay.minimaps[m]);
        minimapDrawn[m] = true;
      }
    }
  }
  // Minimaps whose object has no item in the list go above all the items.
  for (std::size_t m = 0; m < overlay.minimaps.size(); ++m)
    if (!minimapDrawn[m]) painter.Minimap(overlay.minimaps[m]);
  painter.Banner(overlay.banner);
  if (overlay.video.visible) painter.RewardedVideo(overlay.video.secondsLeft);

  ImGui::Render();
  // Ends the timing here, before the draw lists are submitted.
  preparing.reset();
  ImDrawData* data = ImGui::GetDrawData();
  drawCalls_ = 0;
  // A change of texture or clip rectangle starts a new command, which raises this count.
  for (int i = 0; i < data->CmdListsCount; ++i) drawCalls_ += data->CmdLists[i]->CmdBuffer.Size;
  ImGui_ImplOpenGL3_RenderDrawData(data);
}
