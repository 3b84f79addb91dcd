// The browser's side of the forms backend: the page's elements and their events. Every
// handler in C++ runs through the exported functions named formsWeb*.
mergeInto(LibraryManager.library, {
  // The elements that C++ holds; a handle is an index. Index 0 stands for the body.
  $formsElements: [null],

  // Hands a string to C++ as malloc'ed UTF-8, which the caller frees.
  $formsString__deps: ['malloc'],
  $formsString: function (text) {
    var size = lengthBytesUTF8(text) + 1;
    var bytes = _malloc(size);
    stringToUTF8(text, bytes, size);
    return bytes;
  },

  // Replaces the field's selection as typing does, so that the change is one undo step
  // and the field's length limit holds.
  $formsInsert: function (field, text) {
    if (!document.execCommand('insertText', false, text)) {
      field.setRangeText(text, field.selectionStart, field.selectionEnd, 'end');
      field.dispatchEvent(new InputEvent('input', { inputType: 'insertText', data: text }));
    }
  },

  // What a paste or a drop keeps: its first line, by the rule shared with the desktop.
  // Nothing past the field's limit can be kept, so no more is handed over.
  $formsFirstLine__deps: ['$formsString', 'free'],
  $formsFirstLine: function (text, limit) {
    text = text.slice(0, limit);
    var bytes = formsString(text);
    var line = UTF8ToString(bytes, _formsWebFirstLineSize(bytes, lengthBytesUTF8(text)));
    _free(bytes);
    return line;
  },

  forms_create_element__deps: ['$formsElements'],
  forms_create_element: function (tag, parent) {
    var element = document.createElement(UTF8ToString(tag));
    (parent ? formsElements[parent] : document.body).appendChild(element);
    return formsElements.push(element) - 1;
  },

  forms_remove_element__deps: ['$formsElements'],
  forms_remove_element: function (handle) {
    formsElements[handle].remove();
    formsElements[handle] = null;
  },

  forms_set_attribute__deps: ['$formsElements'],
  forms_set_attribute: function (handle, name, value, size) {
    formsElements[handle].setAttribute(UTF8ToString(name), UTF8ToString(value, size));
  },

  forms_set_style__deps: ['$formsElements'],
  forms_set_style: function (handle, property, value, size) {
    formsElements[handle].style.setProperty(UTF8ToString(property), UTF8ToString(value, size));
  },

  // A length of the layout in CSS: its pixels are drawn at the page's scale (forms.css).
  $formsScaled: function (pixels) {
    return 'calc(' + pixels + ' * var(--forms-px))';
  },

  forms_set_bounds__deps: ['$formsElements', '$formsScaled'],
  forms_set_bounds: function (handle, left, top, width, height) {
    var style = formsElements[handle].style;
    style.left = formsScaled(left);
    style.top = formsScaled(top);
    style.width = formsScaled(width);
    style.height = formsScaled(height);
  },

  forms_set_font_size__deps: ['$formsElements', '$formsScaled'],
  forms_set_font_size: function (handle, pixels) {
    formsElements[handle].style.fontSize = formsScaled(pixels);
  },

  forms_set_text__deps: ['$formsElements'],
  forms_set_text: function (handle, text, size) {
    formsElements[handle].textContent = UTF8ToString(text, size);
  },

  // Screen readers hear a label that changes away from the focus through a polite live
  // region of its form, unseen, that exists, empty, before the form is shown: a caption set
  // while the form is hidden makes it and is not spoken, as on the desktop. Each
  // announcement is a new paragraph, which Firefox speaks without the label's name; Orca
  // drops one that repeats the last word for word, so every other one ends in a space,
  // which it trims.
  forms_announce__deps: ['$formsElements'],
  forms_announce: function (handle, text, size) {
    var element = formsElements[handle];
    var form = element.parentNode;
    var announcer = form.querySelector(':scope > .forms-announcer');
    if (!announcer) {
      announcer = form.appendChild(document.createElement('div'));
      announcer.className = 'forms-announcer';
      announcer.setAttribute('aria-live', 'polite');
      announcer.setAttribute('aria-atomic', 'true');
    }
    if (!element.checkVisibility()) return;
    var words = document.createElement('p');
    words.textContent = UTF8ToString(text, size) + (announcer.dataset.odd ? ' ' : '');
    announcer.dataset.odd = announcer.dataset.odd ? '' : '1';
    announcer.replaceChildren(words);
  },

  forms_text__deps: ['$formsElements', '$formsString'],
  forms_text: function (handle) {
    return formsString(formsElements[handle].textContent);
  },

  forms_value__deps: ['$formsElements', '$formsString'],
  forms_value: function (handle) {
    return formsString(formsElements[handle].value);
  },

  forms_focus__deps: ['$formsElements'],
  forms_focus: function (handle) {
    formsElements[handle].focus();
  },

  forms_place_after__deps: ['$formsElements'],
  forms_place_after: function (handle, previous) {
    var element = formsElements[handle];
    var before = formsElements[previous];
    if (!(before.compareDocumentPosition(element) & Node.DOCUMENT_POSITION_FOLLOWING)) {
      before.after(element);
    }
  },

  forms_set_document_title: function (title, size) {
    document.title = UTF8ToString(title, size);
  },

  forms_page_path__deps: ['$formsString'],
  forms_page_path: function () {
    return formsString(location.pathname);
  },

  forms_lower_case__deps: ['$formsString'],
  forms_lower_case: function (text, size) {
    return formsString(UTF8ToString(text, size).toLowerCase());
  },

  forms_listen_to_button__deps: ['$formsElements'],
  forms_listen_to_button: function (handle, button) {
    formsElements[handle].addEventListener('click', function () {
      _formsWebButtonClicked(button);
    });
  },

  // Each typed character reaches C++ before the field takes it; Enter too, which the
  // field itself ignores. The handler may change or swallow it, and its error ends the
  // handling of the key.
  // Where in the field's text a point over it falls, between two characters. WebKit has no
  // caretPositionFromPoint, and its caretRangeFromPoint says offset 0 anywhere in a field:
  // there the text is measured in the field's own font.
  $formsOffsetAtPoint: function (field, x, y) {
    var at = document.caretPositionFromPoint && document.caretPositionFromPoint(x, y);
    if (at && at.offsetNode === field) return at.offset;
    var style = getComputedStyle(field);
    var context = document.createElement('canvas').getContext('2d');
    context.font = [style.fontStyle, style.fontWeight, style.fontSize, style.fontFamily].join(' ');
    var text = field.value;
    var start = field.getBoundingClientRect().left + field.clientLeft +
                parseFloat(style.paddingLeft) - field.scrollLeft;
    var end = function (offset) { return start + context.measureText(text.slice(0, offset)).width; };
    var low = 0, high = text.length;
    while (low < high) {
      var middle = (low + high) >> 1;
      if (end(middle + 1) < x) low = middle + 1; else high = middle;
    }
    if (low < text.length && x - end(low) > end(low + 1) - x) ++low;
    // Never between the two halves of a character beyond U+FFFF.
    if (low > 0 && low < text.length && /[\uDC00-\uDFFF]/.test(text[low])) ++low;
    return low;
  },

  forms_listen_to_field__deps: ['$formsElements', '$formsInsert', '$formsFirstLine',
                                '$formsOffsetAtPoint'],
  forms_listen_to_field: function (handle, edit) {
    var field = formsElements[handle];
    var typed = function (character) {
      var key = _formsWebKeyPressed(edit, character.codePointAt(0));
      return key > 0 ? String.fromCodePoint(key) : '';
    };
    field.addEventListener('keydown', function (event) {
      if (event.key !== 'Enter' || event.isComposing) return;
      var kept = typed('\r');
      if (kept === '\r') return;
      event.preventDefault();
      if (kept) formsInsert(field, kept);
    });
    field.addEventListener('beforeinput', function (event) {
      if (event.inputType !== 'insertText' || !event.data) return;
      var kept = Array.from(event.data, typed).join('');
      if (kept === event.data) return;
      event.preventDefault();
      if (kept) formsInsert(field, kept);
    });
    // The browser's own paste of several lines would join them; one line is its own.
    field.addEventListener('paste', function (event) {
      var text = event.clipboardData.getData('text/plain');
      var line = formsFirstLine(text, field.maxLength);
      if (line === text) return;
      event.preventDefault();
      if (line) formsInsert(field, line);
    });
    field.addEventListener('drop', function (event) {
      var text = event.dataTransfer.getData('text/plain');
      var line = formsFirstLine(text, field.maxLength);
      if (line === text) return;
      // Only part of the text comes in: a source that moves would lose the rest.
      event.dataTransfer.dropEffect = 'copy';
      event.preventDefault();
      if (!line) return;
      field.focus();
      var at = formsOffsetAtPoint(field, event.clientX, event.clientY);
      field.setSelectionRange(at, at);
      formsInsert(field, line);
    });
  },

  // The size at which the browser draws a text asked for at 1 px: a minimum font size, if
  // the user has set one. A text grows as wide as its size, unless drawn larger than asked.
  $formsMinimumFontSize: function () {
    var width = function (size) {
      var probe = document.body.appendChild(document.createElement('span'));
      probe.style.cssText = 'position: absolute; visibility: hidden; white-space: pre; font: ' +
                            size + 'px sans-serif';
      probe.textContent = 'Letra: 0123456789';
      var measured = probe.getBoundingClientRect().width;
      probe.remove();
      return measured;
    };
    return 100 * width(1) / width(100);
  },

  // The page draws its form, and the box with it, larger as one picture: as the user's
  // default font size is larger than the usual 16 px, which the layout's pixels ignore; as
  // the user's minimum font size is larger than the form's text, which it would enlarge
  // alone, out of its place; on a touch screen, so that the field's text is at least 16 px,
  // below which iOS zooms into a focused field; and on a phone's narrow screen, as large as
  // fits the width, up to twice.
  forms_scale_form__deps: ['$formsElements', '$formsMinimumFontSize'],
  forms_scale_form: function (handle, clientWidth, fontPixels) {
    var form = formsElements[handle];
    var listening = form.formsLayout;
    form.formsLayout = { width: clientWidth, fontPixels: fontPixels };
    var fit = function () {
      var layout = form.formsLayout;
      var root = getComputedStyle(document.documentElement);
      var margin = parseFloat(root.getPropertyValue('--forms-margin'));
      var scale = Math.max(1, parseFloat(root.fontSize) / 16,
                           formsMinimumFontSize() / layout.fontPixels);
      if (matchMedia('(pointer: coarse)').matches) scale = Math.max(scale, 16 / layout.fontPixels);
      if (innerWidth < 480) {
        scale = Math.max(scale, Math.min(2, innerWidth / (layout.width + 2 * margin)));
      }
      document.documentElement.style.setProperty('--forms-scale', scale);
    };
    if (!listening) addEventListener('resize', fit);
    if (clientWidth && fontPixels) fit();
  },

  // The toolkit's modal box: the rest of the page is inert until OK, Enter, Space or
  // Escape closes it, and the focus then goes back where it was.
  forms_show_error_box: function (caption, captionSize, message, messageSize) {
    var part = function (parent, tag, name) {
      var element = parent.appendChild(document.createElement(tag));
      element.className = name;
      element.id = name;
      return element;
    };
    var box = part(document.body, 'dialog', 'forms-box');
    box.setAttribute('aria-labelledby', 'forms-box-title');
    part(box, 'div', 'forms-box-title').textContent = UTF8ToString(caption, captionSize);
    var body = part(box, 'div', 'forms-box-body');
    part(body, 'div', 'forms-box-icon');
    var text = part(body, 'p', 'forms-box-message');
    text.lang = 'en';
    text.textContent = UTF8ToString(message, messageSize);
    var buttons = part(box, 'div', 'forms-box-buttons');
    var ok = part(buttons, 'button', 'forms-box-ok');
    ok.textContent = 'OK';
    ok.addEventListener('click', function () {
      box.close();
    });
    // The box has the focus until Tab gives it to OK: Enter and Space close it there too.
    box.addEventListener('keydown', function (event) {
      if (event.target !== box || (event.key !== 'Enter' && event.key !== ' ')) return;
      event.preventDefault();
      box.close();
    });
    var focused = document.activeElement;
    // As in a desktop box, Tab and Shift+Tab go round the box's own controls: OK alone.
    // WebKitGTK names the key of Shift+Tab (X's ISO_Left_Tab) Unidentified.
    box.addEventListener('keydown', function (event) {
      if (event.key !== 'Tab' && event.code !== 'Tab') return;
      event.preventDefault();
      ok.focus();
    });
    box.addEventListener('close', function () {
      box.remove();
      if (focused) focused.focus();
    });
    // The box itself takes the focus, and Orca speaks it by its text, title and message,
    // once, in Chromium and Firefox; Tab reaches OK. Given to OK as the box opens, the focus
    // comes before Firefox has told of the box, and Orca speaks OK alone; moved to OK later,
    // it races with Orca, which speaks only the focus it finds. Firefox gives the focus to a
    // box that asks for it (autofocus); Chromium, only when told. Orca would speak an alert
    // (alertdialog) again each time Chromium reports it added, which it does twice, and a
    // description again after the text.
    box.tabIndex = -1;
    box.autofocus = true;
    box.showModal();
    box.focus();
  },
});
